# Parses the day reach of an exported 1510x.dat back (GeoJSON with json,
# KML with an XML parser) at 0.5 mV/m over 8 mS/m: one closed ring of 180
# points in azimuth order per record, with its properties. Prints "ok" or
# what is wrong.
import json, math, sys
import xml.etree.ElementTree as ET

KM_PER_DEGREE = 111.18
# call -> (hours, site lon, lat)
EXPECTED = {'K&<"1>': ('U', -74.0, 45.78), 'KONE': ('D', -96.6989, 33.0198)}
problems = []


def arc_km(lon1, lat1, lon2, lat2):
    a1, a2, db = math.radians(lat1), math.radians(lat2), math.radians(lon2 - lon1)
    c = math.sin(a1) * math.sin(a2) + math.cos(a1) * math.cos(a2) * math.cos(db)
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * KM_PER_DEGREE


def check(props, ring):
    call = props.get('call')
    if call not in EXPECTED:
        problems.append(f'unexpected reach {props}')
        return
    hours, lon, lat = EXPECTED.pop(call)
    wanted = {'kind': 'reach', 'call': call, 'hours': hours, 'level_mv_m': 0.5, 'ground_ms_m': 8.0}
    for key, value in wanted.items():
        got = props.get(key)
        if isinstance(value, float):
            got = float(got) if got is not None else None
        if got != value:
            problems.append(f'{call}: {key} {got!r}')
    if len(ring) != 181 or ring[0] != ring[-1]:
        problems.append(f'{call}: ring of {len(ring)} points, closed {ring[0] == ring[-1]}')
        return
    # The first point due north of the site, the 46th due east: azimuth order.
    if abs(ring[0][0] - lon) > 1e-4 or ring[0][1] <= lat:
        problems.append(f'{call}: first point {ring[0]}')
    if abs(ring[45][1] - lat) > 0.2 or ring[45][0] <= lon:
        problems.append(f'{call}: point toward 90 degrees {ring[45]}')
    distances = [arc_km(lon, lat, x, y) for x, y in ring[:-1]]
    if call == 'KONE' and max(distances) - min(distances) > 1e-3 * max(distances):
        problems.append(f'{call}: a single tower reaching {min(distances)} to {max(distances)} km')
    if call == 'K&<"1>' and not max(distances) > 1.5 * min(distances):
        problems.append(f'{call}: an array reaching {min(distances)} to {max(distances)} km')


kind, path = sys.argv[1], sys.argv[2]
if kind == 'geojson':
    doc = json.load(open(path, encoding='utf-8'))
    for f in doc['features']:
        if f['properties'].get('kind') == 'reach':
            if f['geometry']['type'] != 'Polygon':
                problems.append(f"reach as {f['geometry']['type']}")
                continue
            check(f['properties'], [tuple(p) for p in f['geometry']['coordinates'][0]])
else:
    ns = {'k': 'http://www.opengis.net/kml/2.2'}
    root = ET.parse(path).getroot()
    for placemark in root.iterfind('.//k:Placemark', ns):
        data = {d.get('name'): d.find('k:value', ns).text for d in placemark.iterfind('.//k:Data', ns)}
        if data.get('kind') != 'reach':
            continue
        ring_text = placemark.find('.//k:LinearRing/k:coordinates', ns)
        check(data, [tuple(float(v) for v in p.split(',')) for p in ring_text.text.split()])
problems += ['missing ' + n for n in EXPECTED]
print('\n'.join(problems) if problems else 'ok')
