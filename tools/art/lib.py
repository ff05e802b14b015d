"""Tiny SVG writer for the game's art: nanosvg-safe subset only."""
import math, os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'art')
OL = '#2b1d3a'          # the one outline colour
MANIFEST = []           # (name, group, w_units or None, h_units or None, px_w, px_h, note)

def fmt(v):
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return s if s not in ('-0', '') else '0'
    return str(v)

def hexrgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))

def rgbhex(r, g, b):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))

def mix(a, b, t):
    A, B = hexrgb(a), hexrgb(b)
    return rgbhex(*[A[i] + (B[i] - A[i]) * t for i in range(3)])

def lighten(c, t=0.3): return mix(c, '#ffffff', t)
def darken(c, t=0.3): return mix(c, '#000000', t)

def pct(v):
    # this nanosvg reads bare fractions as pixels: bounding-box gradients need percentages
    return fmt(float(v) * 100) + '%'

def stops_xml(stops):
    out = ''
    for st in stops:
        o, c = st[0], st[1]
        a = st[2] if len(st) == 3 else None
        out += f'<stop offset="{fmt(float(o))}" stop-color="{c}"' + (f' stop-opacity="{fmt(float(a))}"' if a is not None else '') + '/>'
    return out

class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._gid = 0

    # ---- gradients (defined before use: nanosvg resolves them when the shape is parsed)
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        self._gid += 1
        gid = f'g{self._gid}'
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        u = (lambda v: fmt(v)) if user else pct
        s = stops_xml(stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{u(x1)}" y1="{u(y1)}" x2="{u(x2)}" y2="{u(y2)}"{units}>{s}</linearGradient>')
        return f'url(#{gid})'

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=False, fx=None, fy=None):
        self._gid += 1
        gid = f'g{self._gid}'
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        u = (lambda v: fmt(v)) if user else pct
        f = ''
        if fx is not None:
            f = f' fx="{u(fx)}" fy="{u(fy)}"'
        s = stops_xml(stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{u(cx)}" cy="{u(cy)}" r="{u(r)}"{f}{units}>{s}</radialGradient>')
        return f'url(#{gid})'

    def add(self, s):
        self.body.append(s)

    def open_g(self, transform=None, opacity=None):
        a = ''
        if transform: a += f' transform="{transform}"'
        if opacity is not None: a += f' opacity="{fmt(float(opacity))}"'
        self.body.append(f'<g{a}>')

    def close_g(self):
        self.body.append('</g>')

    def svg(self):
        d = f'<defs>{"".join(self.defs)}</defs>' if self.defs else ''
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" height="{fmt(self.h)}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">{d}' + '\n'.join(self.body) + '</svg>\n')

def paint(fill=None, stroke=None, sw=None, op=None, cap='round', join='round', fop=None, extra=''):
    a = f' fill="{fill if fill else "none"}"'
    if stroke:
        a += f' stroke="{stroke}" stroke-width="{fmt(float(sw))}" stroke-linejoin="{join}" stroke-linecap="{cap}"'
    if op is not None: a += f' opacity="{fmt(float(op))}"'
    if fop is not None: a += f' fill-opacity="{fmt(float(fop))}"'
    return a + extra

# ---- primitives (all return strings)
def circle(cx, cy, r, **k): return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{paint(**k)}/>'
def ellipse(cx, cy, rx, ry, **k): return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"{paint(**k)}/>'
def rect(x, y, w, h, rx=0, **k):
    r = f' rx="{fmt(rx)}" ry="{fmt(rx)}"' if rx else ''
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r}{paint(**k)}/>'
def path(d, **k): return f'<path d="{d}"{paint(**k)}/>'
def poly(pts, closed=True, **k):
    p = ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in pts)
    tag = 'polygon' if closed else 'polyline'
    return f'<{tag} points="{p}"{paint(**k)}/>'
def line(x1, y1, x2, y2, **k):
    return f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"{paint(**k)}/>'

def pts_d(pts, closed=True):
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts)
    return d + (' Z' if closed else '')

def smooth_d(pts, closed=True, t=0.5):
    """Catmull-Rom through points -> cubic bezier path."""
    n = len(pts)
    if n < 3: return pts_d(pts, closed)
    d = f'M{fmt(pts[0][0])} {fmt(pts[0][1])}'
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
        d += f' C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}'
    return d + (' Z' if closed else '')

def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def rounded_star_d(cx, cy, r1, r2, n=5, rot=-90):
    return smooth_d(star_pts(cx, cy, r1, r2, n, rot), True, 0.25)

# ---- outlined compound helpers
def limb(pts, w, color, o=5, oc=OL):
    """A thick round-capped stroke with an outline: two passes."""
    p = ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in pts)
    return (f'<polyline points="{p}" fill="none" stroke="{oc}" stroke-width="{fmt(float(w + 2 * o))}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polyline points="{p}" fill="none" stroke="{color}" stroke-width="{fmt(float(w))}" stroke-linecap="round" stroke-linejoin="round"/>')

def blob(circles, fill, o=5, oc=OL, hi=None):
    """Union of circles with one outline: outline pass, then fill pass."""
    s = ''.join(circle(x, y, r + o, fill=oc) for x, y, r in circles)
    s += ''.join(circle(x, y, r, fill=fill) for x, y, r in circles)
    if hi:
        s += ''.join(circle(x - r * 0.25, y - r * 0.3, r * 0.45, fill=hi, op=0.55) for x, y, r in circles[:len(circles)])
    return s

def rot(x, y, ang, cx=0, cy=0):
    a = math.radians(ang)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))

def write(name, doc, group, wu=None, hu=None, note=''):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(doc.svg())
    MANIFEST.append((name, group, wu, hu, doc.w, doc.h, note))

PPU = 256  # viewBox units per world unit for world sprites

def world_doc(wu, hu, ppu=PPU):
    return Doc(wu * ppu, hu * ppu)
