#!/usr/bin/env bash
# The waits of a user of the real Velmo who opens again a saved project whose plan holds the
# walls of a whole building's drawing, under an X server with a 1280x1024 screen and no
# window manager (Xvfb :N -screen 0 1280x1024x24):
#   bench/pantalla/abre_muros.sh VELMO DXF [importaciones] [veces]
# The project is written by proyecto_muros (the drawing's "VELMO" layer imported that many
# times), opened once through the project list and saved, so that its folder holds the
# project database; then, `veces` times, it is opened again: from the click on Aceptar in
# the project list to the project tab on screen, then from the click on the plans tab to
# the plan's picture on screen. Each line gives the time to the picture (ms) and when the
# program answered a pointer move again (listo_ms). Needs xdotool, tiempo_pantalla and
# proyecto_muros (built with the benchmarks).
set -euo pipefail
velmo=$(realpath "$1"); dxf=$(realpath "$2"); importaciones=${3:-1}; veces=${4:-3}
bench=$(dirname "$(dirname "$velmo")")/bench
sonda=(--sonda 300,300 --zona-sonda 0,1003,400,21)
# The screen must stay still this long (ms) for a wait to be over: the program paints
# nothing while it opens.
zona=(--zona 0,0,1280,1000 --quieto "${QUIETO:-3000}")
# The window's layout on that screen: the project tab's Open and Save buttons, the project
# list's Aceptar, the two tabs.
ABRIR="54 66"; GUARDAR="87 66"; ACEPTAR="683 629"; PLANOS="449 32"; PROYECTO="149 32"
source "$(dirname "$0")/sesion.sh"
echo "proyecto $("$bench/proyecto_muros" "$home/proyectos/Edificio" "$dxf" "$importaciones")"
arranca
sleep 1.5
# Open: the project tab's Open button, the project list's only line, Aceptar.
abre() {
  xdotool mousemove $ABRIR click 1
  espera 'visible "Abrir Proyecto"'; sleep 0.5
  xdotool mousemove $ACEPTAR; sleep 0.2
}
abre
echo "primera_apertura $("$tiempo" "${zona[@]}" --max 60000 --clic ${ACEPTAR/ /,}) load $(carga)"
# The first open builds the project database; the program may still work when the
# screen settles.
sleep 8
xdotool mousemove $GUARDAR click 1; sleep 8
for _ in $(seq 1 "$veces"); do
  abre
  echo "apertura $("$tiempo" "${zona[@]}" --max 60000 --clic ${ACEPTAR/ /,}) load $(carga)"
  sleep 0.5
  echo "pestana_plano $("$tiempo" "${zona[@]}" --max 60000 --clic ${PLANOS/ /,} "${sonda[@]}") load $(carga)"
  sleep 0.5
  xdotool mousemove $PROYECTO click 1; sleep 1.5
done
