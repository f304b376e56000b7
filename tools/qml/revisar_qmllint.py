#!/usr/bin/env python3
"""Runs qmllint over the app's QML and fails on the warnings that mean a real mistake.

Usage: revisar_qmllint.py <qmllint> <QML source folder> <folder of the module's .qrc files>
                          <import folder>...

Fails on an unqualified name (a model role or a property of an outer object read without its
owner), a property or method that does not exist on the type, and a value of the wrong type. Two
things this Qt's qmllint reports are not mistakes and pass: reading an id declared in the same
file from inside a delegate with required properties (newer Qt says so with "pragma
ComponentBehavior: Bound"), and the hints about deferred properties and Qt.callLater.
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

# Hints of this Qt's qmllint, not mistakes in our QML.
NO_ES_FALLO = (
    re.compile(r'^Cannot defer property assignment to '),
    re.compile(r'^Property "callLater" is a QJSValue property'),
    re.compile(r'^Property "\w+" is a variant property\. It may or may not be a method'),
    re.compile(r'^Unused import'),
)


def ids_de(ruta, cache={}):
    if ruta not in cache:
        with open(ruta, encoding='utf-8') as f:
            texto = f.read()
        cache[ruta] = (set(re.findall(r'\bid:\s*(\w+)', texto)), texto.split('\n'))
    return cache[ruta]


def nombre_en(lineas, linea, columna):
    if linea < 1 or linea > len(lineas):
        return ''
    m = re.match(r'\w+', lineas[linea - 1][max(columna - 1, 0):])
    return m.group(0) if m else ''


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    qmllint, fuente, rcc, importaciones = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    qml = sorted(glob.glob(os.path.join(fuente, '**', '*.qml'), recursive=True))
    comando = [qmllint, '--bare']
    for carpeta in importaciones:
        comando += ['-I', carpeta]
    for recurso in sorted(glob.glob(os.path.join(rcc, '*.qrc'))):
        comando += ['--resource', recurso]
    with tempfile.TemporaryDirectory() as carpeta:
        salida = os.path.join(carpeta, 'lint.json')
        subprocess.run(comando + qml + ['--json', salida], cwd=fuente, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        if not os.path.exists(salida):
            print('qmllint did not write its report')
            return 1
        with open(salida, encoding='utf-8') as f:
            informe = json.load(f)
    fallos = []
    revisados = 0
    for archivo in informe.get('files', []):
        revisados += 1
        ruta = archivo['filename']
        if not archivo.get('success', True) and not archivo.get('warnings'):
            fallos.append(f'{ruta}: qmllint could not read it')
        for aviso in archivo.get('warnings', []):
            if aviso.get('type') not in ('warning', 'critical'):
                continue
            mensaje = aviso['message']
            if any(p.search(mensaje) for p in NO_ES_FALLO):
                continue
            linea, columna = aviso.get('line', 0), aviso.get('column', 0)
            if mensaje.startswith('Unqualified access'):
                ids, lineas = ids_de(ruta)
                nombre = nombre_en(lineas, linea, columna)
                if nombre in ids:
                    continue
                mensaje = f'Unqualified access to "{nombre}"'
            fallos.append(f'{ruta}:{linea}:{columna}: {mensaje}')
    for f in fallos:
        print(f)
    print(f'{revisados} QML files, {len(fallos)} mistakes')
    return 1 if fallos or revisados < len(qml) else 0


if __name__ == '__main__':
    sys.exit(main())
