// Compiled only by the layering checks: the first header is one the layer may use, the second one
// it may not, and the check expects the second to be missing.
#include EH_PROBE_ALLOWED
#include EH_PROBE_FORBIDDEN
