#!/usr/bin/env bash
# The waits of a user of the real Velmo with a whole building's drawing, under an X server
# with a 1280x1024 screen and no window manager (Xvfb :N -screen 0 1280x1024x24):
#   bench/pantalla/plano_real.sh VELMO DXF [Return|clic] [hold ms]
# One session with a home of its own (the projects folder and the demo catalogue of
# CATALOGO_BIN, by default Velmo's folder, announced): start-up to the first picture, a new plan shown, the drawing imported through
# the palette and its box closed by Return (the key held as a finger holds it) or by a
# click, then a zoom window over the middle quarter and the fit back to the whole plan, and
# three rectangle obstacles drawn beside the building (each an edit of its 34,996 walls).
# Each line gives the time to the picture on screen (ms) and, where a pointer move probes
# it, when the program answered again (listo_ms). The click positions follow the window's
# layout on that screen. Needs xdotool and tiempo_pantalla (built with the benchmarks).
set -euo pipefail
velmo=$(realpath "$1"); dxf=$(realpath "$2"); modo=${3:-Return}; sujeta=${4:-150}
sonda=(--sonda 300,300 --zona-sonda 0,1003,400,21)
zona=(--zona 20,80,1100,900)
source "$(dirname "$0")/sesion.sh"
arranca
echo "arranque $linea load $(carga)"
sleep 1.5
# A new plan, named, shown.
xdotool mousemove 292 580 click 1; sleep 1.2
xdotool type --delay 10 "Planta"; sleep 0.2; xdotool mousemove 703 527 click 1; sleep 1.5
xdotool mousemove 104 580 click 1; sleep 2
# The import through the palette's button and its file dialog.
xdotool mousemove 1214 264 click 1
espera 'visible "Elija fichero DXF"'; sleep 0.5
xdotool mousemove 647 624 click 1; sleep 0.2
xdotool key ctrl+a; xdotool type --delay 5 "$dxf"; sleep 0.2; xdotool key Return
espera 'visible "Importador de Planos" && ! visible "Elija fichero DXF"'; sleep 1
if [ "$modo" = Return ]; then
  xdotool mousemove 560 460; sleep 0.2
  echo "importa_Return $("$tiempo" "${zona[@]}" --tecla Return --sujeta "$sujeta" "${sonda[@]}") load $(carga)"
else
  echo "importa_clic $("$tiempo" "${zona[@]}" --clic 724,491 "${sonda[@]}") load $(carga)"
fi
espera '! visible "Importador de Planos"'; sleep 0.7
# The palette's zoom window, its corners clicked; then the fit to the whole plan.
xdotool mousemove 1167 107 click 1; sleep 0.5
xdotool mousemove 436 418 click 1; sleep 0.3
xdotool mousemove 719 651; sleep 0.3
echo "zoom_ventana $("$tiempo" "${zona[@]}" --clic 719,651 "${sonda[@]}") load $(carga)"
sleep 0.5
echo "zoom_todo $("$tiempo" "${zona[@]}" --clic 1196,107 "${sonda[@]}") load $(carga)"
sleep 0.5
# Rectangle obstacles: the palette's button, the first corner clicked, timed from the click
# of the second corner. VELMO_CAPTURA names a screenshot of the end.
for x in 300 500 700; do
  xdotool mousemove 1169 200 click 1; sleep 0.5
  xdotool mousemove $x 200 click 1; sleep 0.3
  xdotool mousemove $((x + 60)) 270; sleep 0.3
  echo "obstaculo $("$tiempo" "${zona[@]}" --clic $((x + 60)),270 "${sonda[@]}") load $(carga)"
  sleep 1
done
if [ -n "${VELMO_CAPTURA:-}" ]; then import -window root "$VELMO_CAPTURA"; fi
