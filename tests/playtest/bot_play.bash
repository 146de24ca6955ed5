# Shared by the runs that leave the playing to the bot. Source it once `runner` is set.

# bot_play DIR SEED EVERY COUNT [LINE...]: plays a script in god mode with LINEs, then with the
# bot on, dumping dumps/1.json to dumps/COUNT.json into DIR, one every EVERY frames; the script
# is DIR/script.txt and the game's messages go to DIR/stdout.txt.
bot_play() {
  local dir=$1 seed=$2 every=$3 count=$4 i
  shift 4
  mkdir -p "$dir"
  {
    echo "god on"
    if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi
    echo "bot on"
    for i in $(seq 1 "$count"); do
      echo "wait $every"
      echo "dump dumps/$i.json"
    done
  } > "$dir/script.txt"
  "$runner" --script "$dir/script.txt" --seed "$seed" --data-dir "$dir/data" --out "$dir" > "$dir/stdout.txt"
}
