"""Reads a drawing with ezdxf and prints what the tests compare, as JSON:
the audit's errors, the layers, the block names and every entity of the model space."""
import json
import sys

import ezdxf


def punto(p):
    return [round(p[0], 6), round(p[1], 6), round(p[2], 6) if len(p) > 2 else 0.0]


def entidad(e):
    d = {"tipo": e.dxftype(), "capa": e.dxf.layer, "color": e.dxf.get("color", 256)}
    t = d["tipo"]
    if t == "INSERT":
        d.update(bloque=e.dxf.name, punto=punto(e.dxf.insert), giro=e.dxf.get("rotation", 0.0))
    elif t == "TEXT":
        d.update(texto=e.dxf.text, punto=punto(e.dxf.insert), altura=e.dxf.height)
    elif t == "POLYLINE":
        d.update(vertices=[punto(v.dxf.location) for v in e.vertices],
                 elevacion=e.dxf.elevation[2] if hasattr(e.dxf.elevation, "__len__") else e.dxf.elevation)
    elif t == "CIRCLE":
        d.update(punto=punto(e.dxf.center), radio=e.dxf.radius)
    return d


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    salida = {
        "errores": [str(err.message) for err in auditor.errors],
        "capas": [{"nombre": c.dxf.name, "color": abs(c.dxf.color), "encendida": c.is_on()}
                  for c in doc.layers if c.dxf.name not in ("0", "Defpoints")],
        "bloques": [b.name for b in doc.blocks if not b.name.startswith("*")],
        "entidades": [entidad(e) for e in doc.modelspace()],
    }
    json.dump(salida, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
