# Sourced by the real-program scripts, with `velmo` set to the program: a home of its own
# (the projects folder and the demo catalogue of CATALOGO_BIN, by default Velmo's folder,
# announced), removed with the program at exit, and the helpers the scripts wait with.
bin=$(dirname "$velmo")
tiempo=${TIEMPO_PANTALLA:-$(dirname "$bin")/bench/tiempo_pantalla}
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
espera() { for _ in $(seq 1 300); do eval "$1" && return 0; sleep 0.1; done; echo "timed out: $1" >&2; return 1; }
carga() { cut -d' ' -f1-3 /proc/loadavg; }

catalogo=$(realpath "${CATALOGO_BIN:-$bin}")
home=$(mktemp -d)
pid=0
trap '[ "$pid" -gt 0 ] && kill "$pid"; rm -rf "$home"' EXIT
mkdir -p "$home/proyectos"
HOME=$home "$(dirname "$catalogo")/tools/catalogo/registracatalogo" "$catalogo" >/dev/null
sed -i "s|^CATALOGOS=|DIRPROYECTOS=$home/proyectos\nCATALOGOS=|" "$home/.config/ondix/win.ini"

# Starts Velmo from its folder, timed to its first picture on screen; sets `pid`.
arranca() {
  cd "$bin"
  HOME=$home "$tiempo" --primero --max 10000 -- "$velmo" >"$home/arranque.txt" 2>/dev/null
  linea=$(cat "$home/arranque.txt"); pid=${linea##*pid=}
}
