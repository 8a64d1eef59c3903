# Parses an exported channel back (GeoJSON with json, KML with an XML
# parser) and checks its records against the fixture 1510x.dat, drawn at
# pattern size 0.5. Prints "ok" or what is wrong.
import json, math, sys
import xml.etree.ElementTree as ET

KM_PER_DEGREE = 111.44
# name -> (site lon, lat, description, radius north km, radius south km)
EXPECTED = {
    'K&<"1> U': (-74.0, 45.78, 'SAINT-J\u00c9R\u00d4ME & <EST> "Q\'S", QC, CANADA; 1 kW; hours U; 2 towers; 1510 kHz',
                 1.02 * 0.5 * 2.856711 * 75, 0.0),
    'KONE D': (-96.6989, 33.0198, 'PLANO, TX, USA; 1 kW; hours D; 1 tower; 1510 kHz', 1.0 * 0.5 * 1.98 * 75,
               1.0 * 0.5 * 1.98 * 75),
}
# The factory pattern colours of the two records' hours, as red, green, blue.
COLOURS = {'K&<"1> U': 'ff0000', 'KONE D': '00ff00'}
problems = []

def check(name, site, ring, description):
    if name not in EXPECTED:
        problems.append('unexpected record ' + name)
        return
    lon, lat, text, north, south = EXPECTED.pop(name)
    if abs(site[0] - lon) > 1e-4 or abs(site[1] - lat) > 1e-4:
        problems.append(f'{name}: site {site}')
    if description != text:
        problems.append(f'{name}: description {description!r}')
    if len(ring) != 181 or ring[0] != ring[-1]:
        problems.append(f'{name}: ring of {len(ring)} points, closed {ring[0] == ring[-1]}')
        return
    area = sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(ring, ring[1:]))
    if area <= 0:
        problems.append(f'{name}: ring not counter-clockwise')
    # 180 points of the map and the first again; the first toward north, the
    # 91st toward south, on the meridian.
    for point, km, sign in ((ring[0], north, 1), (ring[90], south, -1)):
        if abs(point[0] - lon) > 1e-4 or abs(point[1] - (lat + sign * km / KM_PER_DEGREE)) > 1e-4:
            problems.append(f'{name}: {point} where {km} km {"north" if sign > 0 else "south"} was expected')
    for x, y in ring:
        if not (-180 <= x <= 180 and -90 <= y <= 90):
            problems.append(f'{name}: {x},{y} off the earth')

kind, path = sys.argv[1], sys.argv[2]
if kind == 'geojson':
    doc = json.load(open(path, encoding='utf-8'))
    assert doc['type'] == 'FeatureCollection'
    points = {f['properties']['name']: f for f in doc['features'] if f['geometry']['type'] == 'Point'}
    polygons = {f['properties']['name']: f for f in doc['features'] if f['geometry']['type'] == 'Polygon'}
    for name, f in points.items():
        ring = [tuple(p) for p in polygons[name]['geometry']['coordinates'][0]] if name in polygons else []
        for feature in [f] + ([polygons[name]] if name in polygons else []):
            for key in ('marker-color', 'stroke', 'fill'):
                if key in feature['properties'] and feature['properties'][key] != '#' + COLOURS.get(name, ''):
                    problems.append(f"{name}: {key} {feature['properties'][key]}")
        check(name, f['geometry']['coordinates'], ring, f['properties']['description'])
else:
    ns = {'k': 'http://www.opengis.net/kml/2.2'}
    root = ET.parse(path).getroot()
    for placemark in root.iterfind('.//k:Placemark', ns):
        name = placemark.find('k:name', ns).text
        site = [float(v) for v in placemark.find('.//k:Point/k:coordinates', ns).text.split(',')]
        ring_text = placemark.find('.//k:LinearRing/k:coordinates', ns)
        ring = [tuple(float(v) for v in p.split(',')) for p in ring_text.text.split()] if ring_text is not None else []
        style = placemark.find('k:styleUrl', ns).text
        found = root.find(f".//k:Style[@id='{style[1:]}']", ns)
        if found is None:
            problems.append(f'{name}: no style {style}')
        else:
            # KML writes alpha, blue, green, red.
            rgb = COLOURS.get(name, '')
            bgr = rgb[4:6] + rgb[2:4] + rgb[0:2]
            for path, alpha in (('k:LineStyle/k:color', 'ff'), ('k:IconStyle/k:color', 'ff'),
                                ('k:PolyStyle/k:color', '40')):
                colour = found.find(path, ns)
                if colour is None or colour.text != alpha + bgr:
                    problems.append(f'{name}: {path} {None if colour is None else colour.text}')
        check(name, site, ring, placemark.find('k:description', ns).text)
problems += ['missing ' + n for n in EXPECTED]
print('\n'.join(problems) if problems else 'ok')
