"""Ground pieces, platforms, backgrounds and foregrounds for the seven environments, plus obstacles and decals."""
import math, random, zlib
from lib import *

ENVS = ['park', 'city', 'city_night', 'night', 'snow', 'suburb', 'volcano']

P = {
    'park': dict(sky=('#6ec3ef', '#d8f3fb'), far='#a9dcb0', mid='#7cc562', near='#57a946', tree='#4e9f3d', tree_l='#72c455',
                 trunk='#8a5a32', top='#6cc04a', top_l='#9be06a', top_d='#3f8a3a', body='#b47b45', body_d='#7b4f2c', fleck='#d19a60',
                 plat_top='#6cc04a', plat_body='#a5683a', cloud='#ffffff', sun='#fff2a8'),
    'city': dict(sky=('#ffa36c', '#ffe2a6'), far='#d8b9a6', mid='#b39a90', near='#8c7a76', win='#ffe08a', win_off='#6f605e',
                 top='#cfc4bd', top_l='#e6ded8', top_d='#9a8c86', body='#8f7f7a', body_d='#5f5350', fleck='#a79692',
                 plat_top='#e07b3c', plat_body='#8c7a76', cloud='#ffd2b0', sun='#fff0b8'),
    'city_night': dict(sky=('#141a45', '#3b3f82'), far='#2f3468', mid='#262a58', near='#1c1f45', win='#ffd66b', win_off='#343865',
                       top='#7d7ba0', top_l='#a3a1c4', top_d='#55537a', body='#4a4870', body_d='#2c2b4c', fleck='#5f5d88',
                       plat_top='#ffb84d', plat_body='#4a4870', cloud='#4b4f8f', sun='#fff4cf'),
    'night': dict(sky=('#0e1a3f', '#2b4a86'), far='#27456e', mid='#1f3b58', near='#173048', tree='#1c4a48', tree_l='#2a6360',
                  trunk='#3e3048', top='#3f8a62', top_l='#5fb07e', top_d='#2a5e48', body='#5a4458', body_d='#3a2b3c', fleck='#6e5670',
                  plat_top='#3f8a62', plat_body='#5a4458', cloud='#3e5a94', sun='#fff4cf'),
    'snow': dict(sky=('#a9d8fb', '#effaff'), far='#d9ecfb', mid='#bcdcf3', near='#f6fbff', tree='#2e6b6e', tree_l='#3f8a88',
                 trunk='#6b4a3a', top='#ffffff', top_l='#ffffff', top_d='#bcdcf3', body='#7f9cc4', body_d='#56709a', fleck='#a7c4e6',
                 plat_top='#ffffff', plat_body='#9cc9ee', cloud='#ffffff', sun='#fffbe0'),
    'suburb': dict(sky=('#86cdfb', '#fff0c8'), far='#b6d9a0', mid='#92c86a', near='#75b552', tree='#4e9f3d', tree_l='#72c455',
                   trunk='#8a5a32', top='#7dc45a', top_l='#a8e07a', top_d='#4f9440', body='#c9b89c', body_d='#978670', fleck='#e0d2b8',
                   plat_top='#f4efe4', plat_body='#b07a4a', cloud='#ffffff', sun='#fff2a8'),
    'volcano': dict(sky=('#2a0d1c', '#b8401c'), far='#5a1f24', mid='#42161d', near='#2e1016', lava='#ff6a1a', lava_l='#ffc04a',
                    top='#5c3c3c', top_l='#7c5450', top_d='#3a2426', body='#3b2a2e', body_d='#231719', fleck='#ff7a2a',
                    plat_top='#5c3c3c', plat_body='#3b2a2e', cloud='#6a2a2a', sun='#ffb45a'),
}

# ------------------------------------------------------------------ ground pieces
def ground_piece(env, wu, name, full=False):
    p = P[env]
    d = world_doc(wu, 1.2)
    W, H = d.w, d.h
    rnd = random.Random(zlib.crc32(name.encode()) & 0xffff)
    r = 0 if full else 22
    body = d.lin([(0, p['body']), (1, p['body_d'])])
    # body: full pieces have open sides so neighbours join without a seam
    if full:
        d.add(rect(-4, 30, W + 8, H - 30, fill=body))
        d.add(line(-4, H - 2, W + 4, H - 2, stroke=OL, sw=4, op=0.4))
    else:
        d.add(path(f'M3 40 L3 {H - 3} L{W - 3} {H - 3} L{W - 3} 40 Z', fill=body, stroke=OL, sw=6))
    # texture: stones / bricks / strata, kept off the side edges so pieces butt cleanly
    if env in ('city', 'city_night'):
        n = max(2, round(W / 72))
        bw = W / n
        for row, y in enumerate((96, 150, 204, 258)):
            if y + 22 > H - 8: break
            for k in range(n + 1):
                x = k * bw - (bw / 2 if row % 2 else 0)
                x0, x1 = max(x + 4, 12 if not full else -10), min(x + bw - 4, W - 12 if not full else W + 10)
                if x1 - x0 < 14: continue
                d.add(rect(x0, y, x1 - x0, 40, 5, fill=p['fleck'], stroke=darken(p['body'], 0.3), sw=3, op=0.55))
    else:
        n = int(wu * 5)
        for k in range(n):
            x = min(max((k + 0.5) * W / n + rnd.uniform(-18, 18), 44), W - 44)
            y = rnd.uniform(110, H - 40)
            if env == 'volcano':
                dd = f'M{fmt(x - 30)} {fmt(y)} L{fmt(x - 8)} {fmt(y - 10)} L{fmt(x + 6)} {fmt(y + 6)} L{fmt(x + 30)} {fmt(y - 4)}'
                d.add(path(dd, stroke=p['lava'], sw=6, op=0.85) + path(dd, stroke=p['lava_l'], sw=2.5))
            else:
                d.add(ellipse(x, y, rnd.uniform(12, 20), rnd.uniform(8, 12), fill=p['fleck'], stroke=darken(p['body'], 0.35), sw=3))
    # top layer with a scalloped edge hanging over the body
    sc = max(2, round(wu * 4))
    sw_ = W / sc
    top = [f'M{fmt(-4 if full else 3)} {fmt(r + 3)}']
    if not full:
        top = [f'M3 {r + 3} Q3 3 {r + 3} 3 L{fmt(W - r - 3)} 3 Q{fmt(W - 3)} 3 {fmt(W - 3)} {r + 3}']
    else:
        top = [f'M-4 3 L{fmt(W + 4)} 3']
    y0 = 46
    xs = [(W + 4 if full else W - 3)] + [W - i * sw_ for i in range(1, sc)] + [(-4 if full else 3)]
    dstr = top[0] + f' L{fmt(xs[0])} {y0}'
    for i in range(sc):
        xa = W - i * sw_ if i else xs[0]
        xb = W - (i + 1) * sw_ if i < sc - 1 else xs[-1]
        dstr += f' Q{fmt((xa + xb) / 2)} {y0 + 28} {fmt(xb)} {y0}'
    dstr += ' Z'
    if env in ('city', 'city_night'):
        x0, x1 = (-4, W + 4) if full else (3, W - 3)
        dstr = top[0] + f' L{fmt(x1)} 60 L{fmt(x0)} 60 Z'
        d.add(path(dstr, fill=p['top'], stroke=OL, sw=6))
        d.add(rect(x0, 60, x1 - x0, 16, fill=p['top_d'], stroke=OL, sw=5))
    else:
        d.add(path(dstr, fill=p['top'], stroke=OL, sw=6))
    d.add(path(f'M{24 if not full else -4} 16 L{fmt(W - 24 if not full else W + 4)} 16', stroke=p['top_l'], sw=7, op=0.8))
    if env in ('park', 'night', 'suburb'):
        for k in range(int(wu * 3)):
            x = (k + 0.3) * W / int(wu * 3) + rnd.uniform(-20, 20)
            d.add(path(f'M{fmt(x)} 8 l6 -14 l4 12 l6 -10 l3 12', fill=p['top'], stroke=OL, sw=3.5, join='round'))
    if env in ('city', 'city_night'):
        for k in range(1, int(wu * 2)):
            x = k * W / int(wu * 2)
            d.add(line(x, 8, x, 56, stroke=p['top_d'], sw=4))
    if env == 'snow':
        for k in range(int(wu * 2)):
            x = (k + 0.5) * W / int(wu * 2)
            d.add(path(f'M{fmt(x - 30)} 40 Q{fmt(x)} 62 {fmt(x + 30)} 40', stroke=p['top_d'], sw=5))
    if env == 'volcano':
        for k in range(int(wu * 2)):
            x = (k + 0.5) * W / int(wu * 2) + rnd.uniform(-30, 30)
            d.add(ellipse(x, 26, 22, 6, fill=p['lava'], op=0.85))
            d.add(ellipse(x, 26, 10, 3, fill=p['lava_l']))
    return d

def soil(env):
    # The earth under a ground piece, down to the bottom of the screen; drawn
    # stretched to the piece's width, so it has no detail that would smear.
    p = P[env]
    d = world_doc(1, 4)
    body = d.lin([(0, p['body_d']), (1, darken(p['body_d'], 0.45))])
    d.add(rect(-2, -2, d.w + 4, d.h + 4, fill=body))
    return d


def platform_piece(env, wu):
    p = P[env]
    d = world_doc(wu, 0.35)
    W, H = d.w, d.h
    rnd = random.Random(int(wu * 100) + ENVS.index(env))
    if env in ('city', 'city_night'):
        # steel girder with an awning-like top
        d.add(rect(4, 30, W - 8, H - 36, 8, fill=p['plat_body'], stroke=OL, sw=6))
        for k in range(int(wu * 4)):
            x0 = 16 + k * (W - 32) / int(wu * 4)
            w_ = (W - 32) / int(wu * 4)
            d.add(path(f'M{fmt(x0)} {H - 14} L{fmt(x0 + w_ / 2)} 38 L{fmt(x0 + w_)} {H - 14}', stroke=darken(p['plat_body'], 0.3), sw=6))
        d.add(rect(4, 4, W - 8, 32, 10, fill=p['plat_top'], stroke=OL, sw=6))
        d.add(line(20, 14, W - 20, 14, stroke=lighten(p['plat_top'], 0.4), sw=5))
        for k in range(int(wu * 6)):
            x = 28 + k * (W - 56) / max(1, int(wu * 6) - 1)
            d.add(circle(x, H - 22, 4, fill=lighten(p['plat_body'], 0.3), stroke=OL, sw=2))
        if env == 'city_night':
            for k in range(int(wu * 3)):
                x = 40 + k * (W - 80) / max(1, int(wu * 3) - 1)
                d.add(circle(x, 20, 5, fill='#fff6b0'))
        return d
    body = d.lin([(0, p['plat_body']), (1, darken(p['plat_body'], 0.35))])
    d.add(path(f'M10 24 L{W - 10} 24 Q{W - 4} 24 {W - 8} 40 L{W - 24} {H - 6} Q{W - 28} {H - 3} {W - 40} {H - 3} L40 {H - 3} Q28 {H - 3} 24 {H - 6} L8 40 Q4 24 10 24 Z',
               fill=body, stroke=OL, sw=6))
    if env == 'volcano':
        for k in range(int(wu * 2)):
            x = (k + 0.5) * W / int(wu * 2)
            d.add(path(f'M{fmt(x - 24)} 50 L{fmt(x - 4)} 62 L{fmt(x + 20)} 52', stroke=p['fleck'], sw=4))
    elif env == 'snow':
        for k in range(int(wu * 3)):
            x = (k + 0.5) * W / int(wu * 3)
            d.add(path(f'M{fmt(x - 16)} 44 L{fmt(x + 8)} 66', stroke='#ffffff', sw=4, op=0.7))
    else:
        for k in range(1, int(wu * 3)):
            x = k * W / int(wu * 3)
            d.add(line(x, 36, x + rnd.uniform(-8, 8), H - 12, stroke=darken(p['plat_body'], 0.35), sw=3.5))
    top = p['plat_top']
    d.add(rect(3, 3, W - 6, 34, 16, fill=top, stroke=OL, sw=6))
    if env == 'snow':
        for k in range(int(wu * 3)):
            x = (k + 0.5) * W / int(wu * 3)
            d.add(path(f'M{fmt(x - 22)} 34 Q{fmt(x)} 56 {fmt(x + 22)} 34 Z', fill='#ffffff', stroke=OL, sw=4))
    d.add(line(20, 13, W - 20, 13, stroke=lighten(top, 0.4), sw=5, op=0.9))
    return d

# ------------------------------------------------------------------ backgrounds (128 per unit)
BPU = 128
BW, BH = 20 * BPU, 10 * BPU

def periodic(terms, base):
    def f(x):
        return base + sum(a * math.sin(2 * math.pi * k * x / BW + ph) for k, a, ph in terms)
    return f

def hills(d, f, col, step=20, edge=None):
    pts = [(x, f(x)) for x in range(0, BW + step, step)]
    dd = f'M0 {BH} ' + ' '.join(f'L{fmt(x)} {fmt(y)}' for x, y in pts) + f' L{BW} {BH} Z'
    d.add(path(dd, fill=col))
    # the outline runs along the crest only: a stroke on the sides would show at the seam
    crest = f'M-4 {fmt(pts[0][1])} ' + ' '.join(f'L{fmt(x)} {fmt(y)}' for x, y in pts) + f' L{BW + 4} {fmt(pts[-1][1])}'
    d.add(path(crest, stroke=edge or darken(col, 0.25), sw=4))

def wrap(x, w, fn):
    fn(x)
    if x + w > BW: fn(x - BW)
    if x - w < 0: fn(x + BW)

def cloud(d, x, y, s, col, op=1.0):
    def draw(xx):
        cs = [(xx - 50 * s, y + 8 * s, 34 * s), (xx, y - 10 * s, 46 * s), (xx + 52 * s, y + 6 * s, 36 * s), (xx + 16 * s, y + 16 * s, 34 * s)]
        d.open_g(opacity=op)
        d.add(blob(cs, col, 0))
        d.add(rect(xx - 80 * s, y + 10 * s, 170 * s, 40 * s, 20 * s, fill=col))
        d.close_g()
    wrap(x, 100 * s, draw)

def round_tree(d, x, ground, s, p):
    def draw(xx):
        d.add(rect(xx - 10 * s, ground - 90 * s, 20 * s, 92 * s, 6 * s, fill=p['trunk'], stroke=darken(p['trunk'], 0.4), sw=4))
        cs = [(xx, ground - 130 * s, 56 * s), (xx - 40 * s, ground - 100 * s, 40 * s), (xx + 42 * s, ground - 102 * s, 40 * s)]
        d.add(blob(cs, p['tree'], 4, darken(p['tree'], 0.4)))
        d.add(circle(xx - 16 * s, ground - 146 * s, 22 * s, fill=p['tree_l'], op=0.8))
    wrap(x, 100 * s, draw)

def pine(d, x, ground, s, p, snow=False):
    def draw(xx):
        d.add(rect(xx - 8 * s, ground - 40 * s, 16 * s, 42 * s, fill=p['trunk']))
        for k in range(3):
            y = ground - 40 * s - k * 50 * s
            w = (70 - k * 16) * s
            d.add(poly([(xx - w, y), (xx, y - 90 * s), (xx + w, y)], fill=p['tree'], stroke=darken(p['tree'], 0.4), sw=4))
            if snow:
                d.add(path(f'M{fmt(xx - w * 0.55)} {fmt(y - 36 * s)} L{fmt(xx)} {fmt(y - 90 * s)} L{fmt(xx + w * 0.55)} {fmt(y - 36 * s)} Q{fmt(xx)} {fmt(y - 50 * s)} {fmt(xx - w * 0.55)} {fmt(y - 36 * s)} Z', fill='#ffffff'))
    wrap(x, 80 * s, draw)

def building(d, x, base, w, h, col, win, win_off, rnd, roof=None, lit=0.6):
    def draw(xx):
        d.add(rect(xx, base - h, w, h + 200, fill=col, stroke=darken(col, 0.25), sw=4))
        if roof == 'tower':
            d.add(rect(xx + w * 0.55, base - h - 60, 36, 40, 6, fill=darken(col, 0.15), stroke=darken(col, 0.3), sw=3))
            d.add(line(xx + w * 0.55 + 6, base - h - 20, xx + w * 0.55 + 6, base - h, stroke=darken(col, 0.3), sw=4))
            d.add(line(xx + w * 0.55 + 30, base - h - 20, xx + w * 0.55 + 30, base - h, stroke=darken(col, 0.3), sw=4))
        elif roof == 'antenna':
            d.add(line(xx + w / 2, base - h, xx + w / 2, base - h - 70, stroke=darken(col, 0.3), sw=5))
            d.add(circle(xx + w / 2, base - h - 72, 6, fill='#ff6b5a'))
        elif roof == 'step':
            d.add(rect(xx + w * 0.2, base - h - 34, w * 0.6, 36, fill=col, stroke=darken(col, 0.25), sw=4))
        cols = max(1, int((w - 24) // 34))
        rows = int((h - 30) // 46)
        for i in range(cols):
            for j in range(rows):
                on = wrnd[(i * 7 + j * 3 + int(xx)) % len(wrnd)] < lit
                d.add(rect(xx + 16 + i * ((w - 32) / cols) + 4, base - h + 24 + j * 46, (w - 32) / cols - 10, 26, 3,
                           fill=win if on else win_off, op=0.95 if on else 0.8))
    wrnd = [rnd.random() for _ in range(97)]
    wrap(x, w, draw)

def house(d, x, base, w, h, wall, roof, rnd):
    def draw(xx):
        d.add(rect(xx, base - h, w, h + 100, fill=wall, stroke=darken(wall, 0.3), sw=4))
        d.add(poly([(xx - 16, base - h + 2), (xx + w / 2, base - h - w * 0.45), (xx + w + 16, base - h + 2)], fill=roof, stroke=darken(roof, 0.35), sw=4))
        d.add(rect(xx + w * 0.18, base - h * 0.62, w * 0.26, h * 0.3, 4, fill='#bfe6ff', stroke=darken(wall, 0.4), sw=3))
        d.add(rect(xx + w * 0.58, base - h * 0.55, w * 0.24, h * 0.55 + 2, 4, fill=darken(roof, 0.1), stroke=darken(wall, 0.4), sw=3))
        d.add(rect(xx + w * 0.62, base - h - w * 0.3, 18, 40, fill=darken(wall, 0.15), stroke=darken(wall, 0.35), sw=3))
    wrap(x, w + 20, draw)

def stars(d, rnd, n, top, bottom, col='#fff6d0'):
    for _ in range(n):
        x, y = rnd.uniform(10, BW - 10), rnd.uniform(top, bottom)
        r = rnd.choice((2, 3, 3, 4, 6))
        if r >= 6:
            d.add(path(rounded_star_d(x, y, r * 2.2, r * 0.6, 4), fill=col, op=0.9))
        else:
            d.add(circle(x, y, r, fill=col, op=rnd.uniform(0.5, 1)))

def sky(d, p):
    g = d.lin([(0, p['sky'][0]), (1, p['sky'][1])])
    d.add(rect(0, 0, BW, BH, fill=g))

def sun(d, x, y, r, col, glow_op=0.35):
    g = d.rad([(0, col, glow_op), (1, col, 0)])
    d.add(circle(x, y, r * 2.4, fill=g))
    d.add(circle(x, y, r, fill=col))

def background(env, far=False):
    p = P[env]
    d = Doc(BW, BH)
    rnd = random.Random(ENVS.index(env) * 10 + far)
    sky(d, p)
    if env in ('park', 'suburb', 'snow'):
        sun(d, 1800, 260, 90, p['sun'])
        for k in range(6):
            cloud(d, 180 + k * 420 + rnd.uniform(-60, 60), rnd.uniform(140, 460), rnd.uniform(0.8, 1.4), p['cloud'], 0.9)
    if env in ('night', 'city_night'):
        stars(d, rnd, 90, 20, 700)
        d.add(circle(1700, 250, 120, fill='#fff4cf', op=0.12))
        d.add(circle(1700, 250, 76, fill='#fff4cf'))
        d.add(circle(1730, 232, 64, fill=p['sky'][0], op=0.0))
        d.add(circle(1676, 236, 12, fill='#eadfb8')); d.add(circle(1720, 280, 18, fill='#eadfb8')); d.add(circle(1730, 220, 8, fill='#eadfb8'))
        for k in range(4):
            cloud(d, 300 + k * 640, rnd.uniform(200, 500), rnd.uniform(1.0, 1.6), p['cloud'], 0.55)
    if env == 'city':
        sun(d, 1300, 640, 170, p['sun'], 0.45)
        for k in range(5):
            cloud(d, 200 + k * 520, rnd.uniform(140, 420), rnd.uniform(1.0, 1.6), p['cloud'], 0.7)
    if env == 'volcano':
        stars(d, rnd, 30, 20, 300, '#ffb070')
        sun(d, 1500, 820, 200, '#ff8a3c', 0.3)
    # distant layer
    if env in ('park', 'night', 'suburb'):
        hills(d, periodic([(1, 60, 0.3), (3, 40, 1.2), (5, 18, 2)], 760), p['far'])
    if env in ('city', 'city_night'):
        x = 0
        while x < BW - 40:
            w = rnd.uniform(110, 200)
            h = rnd.uniform(260, 520)
            wv = min(w, BW - x)
            d.add(rect(x, 880 - h, wv, h + 400, fill=p['far']))
            if rnd.random() < 0.3:
                d.add(rect(x + wv * 0.3, 880 - h - 40, wv * 0.4, 42, fill=p['far']))
            x += wv
        d.add(rect(0, 880, BW, BH, fill=p['far']))
    if env == 'snow':
        # snow-capped peaks; the first and last peak line up so the picture tiles
        f = periodic([(2, 90, 0.6), (5, 50, 1.0), (9, 22, 0.2)], 700)
        pts = [(x, f(x) - 120 * abs(math.sin(math.pi * 4 * x / BW))) for x in range(0, BW + 20, 20)]
        dd = f'M0 {BH} ' + ' '.join(f'L{fmt(x)} {fmt(y)}' for x, y in pts) + f' L{BW} {BH} Z'
        d.add(path(dd, fill=p['far']))
        d.add(path('M-4 ' + fmt(pts[0][1]) + ' ' + ' '.join(f'L{fmt(x)} {fmt(y)}' for x, y in pts) + f' L{BW + 4} {fmt(pts[-1][1])}', stroke=darken(p['far'], 0.15), sw=4))
        for k in range(4):
            x = (k + 0.5) * BW / 4
            y = f(x) - 120 * abs(math.sin(math.pi * 4 * x / BW))
    if env == 'volcano':
        for vx, vh, vw in ((500, 620, 520), (1600, 760, 640), (2300, 520, 420)):
            def draw(xx, vh=vh, vw=vw):
                top = 1000 - vh
                d.add(path(f'M{fmt(xx - vw)} 1100 L{fmt(xx - 60)} {top} L{fmt(xx + 60)} {top} L{fmt(xx + vw)} 1100 Z', fill=p['far'], stroke=darken(p['far'], 0.3), sw=4))
                d.add(path(f'M{fmt(xx - 50)} {top + 4} Q{fmt(xx - 20)} {top + 120} {fmt(xx - 70)} {top + 260} Q{fmt(xx - 10)} {top + 140} {fmt(xx + 10)} {top + 4} Z', fill=p['lava'], op=0.9))
                d.add(path(f'M{fmt(xx + 30)} {top + 4} Q{fmt(xx + 40)} {top + 100} {fmt(xx + 90)} {top + 200} Q{fmt(xx + 30)} {top + 110} {fmt(xx + 50)} {top + 4} Z', fill=p['lava_l'], op=0.8))
                for k in range(4):
                    d.add(circle(xx - 20 + k * 26, top - 40 - k * 70, 40 + k * 16, fill='#5a2a30', op=0.55 - k * 0.1))
            wrap(vx, vw, draw)
        d.add(rect(0, 1090, BW, BH, fill=p['far']))
    if far:
        return d
    # middle and near layers
    if env in ('park', 'night', 'suburb'):
        fm = periodic([(2, 50, 0.8), (4, 30, 2.2), (7, 12, 0.4)], 880)
        hills(d, fm, p['mid'])
        for k in range(9):
            x = (k + 0.5) * BW / 9 + rnd.uniform(-60, 60)
            round_tree(d, x, fm(x) + 10, rnd.uniform(0.8, 1.2), p)
        if env == 'suburb':
            roofs = ['#c0583f', '#8a5a3a', '#4f7fb0', '#d9833a']
            walls = ['#f4e3c1', '#e3eef5', '#f6d7b0', '#dfe8cf']
            for k in range(6):
                x = k * BW / 6 + 70
                house(d, x, 1010, rnd.uniform(190, 240), rnd.uniform(150, 190), walls[k % 4], roofs[k % 4], rnd)
            # white picket fence along the lawn
            for k in range(0, BW, 40):
                d.add(rect(k + 6, 990, 16, 54, 4, fill='#ffffff', stroke='#c9c2b4', sw=2))
            d.add(rect(0, 1004, BW, 10, fill='#ffffff'))
        fn = periodic([(3, 26, 1.4), (6, 14, 0.2)], 1040)
        hills(d, fn, p['near'])
        if env == 'night':
            for _ in range(26):
                x, y = rnd.uniform(20, BW - 20), rnd.uniform(820, 1180)
                d.add(circle(x, y, 12, fill='#e8ff7a', op=0.2)); d.add(circle(x, y, 4, fill='#f4ffb0'))
        else:
            for _ in range(40):
                x, y = rnd.uniform(20, BW - 20), rnd.uniform(1080, 1260)
                d.add(circle(x, y, 6, fill=rnd.choice(('#ffffff', '#ffe14a', '#ffb0c8')), op=0.9))
    if env in ('city', 'city_night'):
        x = 0
        cols = [p['mid'], darken(p['mid'], 0.06), lighten(p['mid'], 0.06)]
        i = 0
        while x < BW - 60:
            w = rnd.choice((180, 210, 240, 270))
            w = min(w, BW - x)
            building(d, x, 1080, w, rnd.uniform(360, 640), cols[i % 3], p['win'], p['win_off'], rnd,
                     rnd.choice((None, 'tower', 'antenna', 'step')), 0.35 if env == 'city' else 0.55)
            x += w + rnd.choice((0, 20, 40))
            i += 1
        i = 0
        x = 60
        while x < BW - 140:
            w = rnd.choice((200, 240, 300))
            building(d, x, 1140, w, rnd.uniform(180, 300), darken(p['near'], 0.02 * (i % 2)), p['win'], p['win_off'], rnd, 'tower' if i % 3 == 0 else None,
                     0.25 if env == 'city' else 0.5)
            x += w + rnd.uniform(140, 320)
            i += 1
        d.add(rect(0, 1140, BW, BH - 1140, fill=p['near']))
    if env == 'snow':
        fm = periodic([(2, 40, 0.8), (5, 20, 2.2)], 930)
        hills(d, fm, p['mid'])
        for k in range(12):
            x = (k + 0.5) * BW / 12 + rnd.uniform(-50, 50)
            pine(d, x, fm(x) + 14, rnd.uniform(0.9, 1.3), p, True)
        fn = periodic([(3, 24, 1.0), (7, 10, 0.4)], 1070)
        hills(d, fn, p['near'], edge='#cfe3f5')
        for _ in range(120):
            x, y = rnd.uniform(5, BW - 5), rnd.uniform(10, 1250)
            d.add(circle(x, y, rnd.choice((3, 4, 5, 7)), fill='#ffffff', op=0.85))
    if env == 'volcano':
        fm = periodic([(3, 50, 0.4), (5, 30, 1.7), (11, 10, 0.3)], 960)
        hills(d, fm, p['mid'])
        for k in range(10):
            x = (k + 0.5) * BW / 10 + rnd.uniform(-50, 50)
            h = rnd.uniform(120, 260)
            def spire(xx, h=h, x=x):
                y = fm(x) + 20
                d.add(poly([(xx - 40, y), (xx - 14, y - h), (xx + 6, y - h + 20), (xx + 36, y)], fill=darken(p['mid'], 0.15), stroke=darken(p['mid'], 0.45), sw=4))
            wrap(x, 40, spire)
        fn = periodic([(2, 20, 2.0), (6, 12, 0.9)], 1080)
        hills(d, fn, p['near'])
        # a lava river near the bottom
        fl = periodic([(4, 10, 0.0), (8, 6, 1.0)], 1180)
        pts = [(x, fl(x)) for x in range(0, BW + 20, 20)]
        d.add(path('M0 1230 ' + ' '.join(f'L{fmt(x)} {fmt(y)}' for x, y in pts) + f' L{BW} 1230 Z', fill=p['lava']))
        d.add(path('M0 1200 ' + ' '.join(f'L{fmt(x)} {fmt(y + 14)}' for x, y in pts) + f' L{BW} 1200 Z', fill=p['lava_l'], op=0.6))
        d.add(rect(0, 1226, BW, BH - 1226, fill=p['near']))
        for _ in range(60):
            x, y = rnd.uniform(5, BW - 5), rnd.uniform(300, 1100)
            d.add(circle(x, y, rnd.choice((3, 4, 5)), fill='#ffb04a', op=rnd.uniform(0.5, 0.9)))
    return d

# ------------------------------------------------------------------ foregrounds (20 x 2 units)
def foreground(env):
    p = P[env]
    d = Doc(BW, 2 * BPU)
    H = d.h
    rnd = random.Random(100 + ENVS.index(env))
    dark = {'park': '#2f7a34', 'night': '#123a34', 'suburb': '#3b8a35', 'snow': '#e8f4ff', 'city': '#5e514f',
            'city_night': '#141635', 'volcano': '#1c0a0e'}[env]
    light = lighten(dark, 0.2) if env != 'snow' else '#ffffff'
    edge = darken(dark, 0.45) if env != 'snow' else '#9cc3e6'
    n = 7
    for k in range(n):
        x = (k + 0.5) * BW / n + rnd.uniform(-90, 90)
        s = rnd.uniform(0.8, 1.2)
        if env in ('park', 'night', 'suburb', 'snow'):
            def bush(xx, s=s):
                cs = [(xx - 60 * s, H - 30 * s, 44 * s), (xx, H - 60 * s, 62 * s), (xx + 64 * s, H - 32 * s, 46 * s), (xx + 110 * s, H - 14 * s, 30 * s)]
                d.add(blob(cs, dark, 5, edge))
                d.add(circle(xx - 10 * s, H - 86 * s, 20 * s, fill=light, op=0.7))
                if env in ('park', 'suburb'):
                    for j in range(4):
                        d.add(circle(xx - 50 * s + j * 40 * s, H - 50 * s - (j % 2) * 26 * s, 8, fill=('#ffe14a', '#ffffff', '#ff9fb8', '#ffffff')[j], stroke=edge, sw=3))
            wrap(x, 160 * s, bush)
        elif env in ('city', 'city_night'):
            def post(xx, s=s):
                d.add(rect(xx - 8, 40, 16, H, fill=dark, stroke=edge, sw=4))
                d.add(path(f'M{fmt(xx)} 44 Q{fmt(xx + 4)} 10 {fmt(xx + 46)} 14', stroke=dark, sw=12))
                d.add(path(f'M{fmt(xx + 30)} 16 L{fmt(xx + 62)} 16 L{fmt(xx + 56)} 30 L{fmt(xx + 36)} 30 Z', fill=dark, stroke=edge, sw=3))
                glow = '#fff1a0' if env == 'city_night' else '#ffe6b0'
                d.add(ellipse(xx + 46, 34, 14, 6, fill=glow))
                if env == 'city_night':
                    d.add(circle(xx + 46, 40, 34, fill=glow, op=0.18))
                # railing between posts
                d.add(rect(xx + 60, H - 70, 220 * s, 10, 4, fill=dark))
                for j in range(5):
                    d.add(rect(xx + 70 + j * 44 * s, H - 70, 8, 70, fill=dark))
            wrap(x, 300, post)
        elif env == 'volcano':
            def rock(xx, s=s):
                d.add(poly([(xx - 90 * s, H), (xx - 60 * s, H - 70 * s), (xx - 10 * s, H - 110 * s), (xx + 40 * s, H - 80 * s), (xx + 90 * s, H)], fill=dark, stroke=edge, sw=5))
                d.add(path(f'M{fmt(xx - 30 * s)} {fmt(H - 40 * s)} L{fmt(xx - 6 * s)} {fmt(H - 70 * s)} L{fmt(xx + 20 * s)} {fmt(H - 30 * s)}', stroke=p['lava'], sw=5, op=0.9))
            wrap(x, 100 * s, rock)
    # grass tufts / snow drift / ember line along the bottom edge
    for k in range(0, BW, 64):
        if env in ('park', 'night', 'suburb'):
            d.add(path(f'M{k} {H} l10 -34 l8 30 l10 -40 l10 38 l12 -26 l6 32 Z', fill=dark, stroke=edge, sw=2))
    return d

# ------------------------------------------------------------------ obstacles
PINK, PINK_L, PINK_D = '#e8399f', '#ff8fd2', '#a61f72'   # park: no park-side background uses magenta
TEAL, TEAL_L, TEAL_D = '#14b8d6', '#8ff0ff', '#0b7896'   # city: no city background uses cyan
THORN = '#fff1f8'

def thorns_on_circle(d, cx, cy, r, n, size, rot0=0):
    for k in range(n):
        a = math.radians(rot0 + k * 360 / n)
        bx, by = cx + r * math.cos(a), cy + r * math.sin(a)
        tx, ty = cx + (r + size) * math.cos(a), cy + (r + size) * math.sin(a)
        px, py = -math.sin(a) * size * 0.45, math.cos(a) * size * 0.45
        d.add(poly([(bx + px, by + py), (tx, ty), (bx - px, by - py)], fill=THORN, stroke=OL, sw=3.5))

def bramble(d, circles, thorn_n=5, thorn=20):
    for cx, cy, r in circles:
        thorns_on_circle(d, cx, cy, r, thorn_n, thorn, rnd_rot(cx, cy))
    d.add(blob(circles, PINK, 5))
    for cx, cy, r in circles:
        d.add(circle(cx - r * 0.28, cy - r * 0.3, r * 0.42, fill=PINK_L, op=0.7))
        d.add(path(f'M{fmt(cx - r * 0.4)} {fmt(cy + r * 0.2)} Q{fmt(cx)} {fmt(cy + r * 0.5)} {fmt(cx + r * 0.45)} {fmt(cy + r * 0.1)}', stroke=PINK_D, sw=4))

def rnd_rot(x, y):
    return (x * 37 + y * 11) % 60

def angry_eyes(d, cx, cy, s=1.0):
    for dx in (-14 * s, 14 * s):
        d.add(ellipse(cx + dx, cy, 9 * s, 10 * s, fill='#ffffff', stroke=OL, sw=3))
        d.add(circle(cx + dx + 2 * s, cy + 2 * s, 4.5 * s, fill=OL))
    d.add(path(f'M{fmt(cx - 26 * s)} {fmt(cy - 14 * s)} L{fmt(cx - 6 * s)} {fmt(cy - 6 * s)} M{fmt(cx + 6 * s)} {fmt(cy - 6 * s)} L{fmt(cx + 26 * s)} {fmt(cy - 14 * s)}', stroke=OL, sw=5))

def stump(d, x, y_top, w, h):
    # a stump, overgrown: dark violet bark keeps it off every background colour
    bark, bark_d, ring = '#8f3a8c', '#5e2160', '#f3c7e6'
    d.add(path(f'M{fmt(x - w / 2)} {fmt(y_top)} L{fmt(x - w / 2 - 6)} {fmt(y_top + h - 10)} Q{fmt(x - w / 2 - 22)} {fmt(y_top + h)} {fmt(x - w / 2 - 26)} {fmt(y_top + h - 2)} '
               f'L{fmt(x + w / 2 + 26)} {fmt(y_top + h - 2)} Q{fmt(x + w / 2 + 22)} {fmt(y_top + h)} {fmt(x + w / 2 + 6)} {fmt(y_top + h - 10)} L{fmt(x + w / 2)} {fmt(y_top)} Z',
               fill=bark, stroke=OL, sw=5))
    for k in range(3):
        xx = x - w / 3 + k * w / 3
        d.add(path(f'M{fmt(xx)} {fmt(y_top + 20)} L{fmt(xx + 4)} {fmt(y_top + h - 20)}', stroke=bark_d, sw=5))
    d.add(ellipse(x, y_top, w / 2 + 2, 16, fill=ring, stroke=OL, sw=5))
    d.add(ellipse(x, y_top, w / 4, 7, stroke='#c98ab8', sw=3))

def park_obstacles():
    g = 'obstacles'
    # jump: round thorny bramble with a grumpy face
    d = world_doc(0.8, 0.8)
    bramble(d, [(66, 146, 46), (138, 146, 46), (102, 112, 52)], 6, 20)
    angry_eyes(d, 102, 118)
    write('obstacle_park_jump', d, g, 0.8, 0.8, 'pivot bottom-centre; jump over (tag Jump)')
    # jump2: violet stump wrapped in thorny vines
    d = world_doc(0.9, 0.7)
    W, H = d.w, d.h
    stump(d, W / 2, 62, 130, H - 66)
    vine = f'M{fmt(W / 2 - 80)} {fmt(H - 20)} Q{fmt(W / 2 - 20)} 90 {fmt(W / 2 + 40)} 120 Q{fmt(W / 2 + 90)} 140 {fmt(W / 2 + 70)} 60'
    d.add(path(vine, stroke=OL, sw=18) + path(vine, stroke=PINK, sw=10))
    for t in (0.15, 0.35, 0.55, 0.75, 0.92):
        pass
    for px, py, a in ((W / 2 - 60, 140, 200), (W / 2 - 20, 104, 250), (W / 2 + 30, 118, 80), (W / 2 + 80, 122, 20), (W / 2 + 76, 76, 330)):
        ar = math.radians(a)
        d.add(poly([(px - 7 * math.sin(ar), py + 7 * math.cos(ar)), (px + 22 * math.cos(ar), py + 22 * math.sin(ar)), (px + 7 * math.sin(ar), py - 7 * math.cos(ar))], fill=THORN, stroke=OL, sw=3))
    bramble(d, [(W / 2 - 44, 56, 24), (W / 2 + 40, 52, 22)], 5, 14)
    write('obstacle_park_jump2', d, g, 0.9, 0.7, 'pivot bottom-centre; jump over (tag Jump)')
    # jump_tall: stacked thorn bushes, a tall column
    d = world_doc(0.8, 1.6)
    W, H = d.w, d.h
    d.add(rect(W / 2 - 16, 60, 32, H - 70, 10, fill='#8f3a8c', stroke=OL, sw=5))
    bramble(d, [(W / 2, H - 54, 50), (W / 2 - 36, H - 40, 38), (W / 2 + 38, H - 42, 38)], 5, 18)
    bramble(d, [(W / 2 - 10, H * 0.52, 46), (W / 2 + 30, H * 0.56, 34)], 5, 18)
    bramble(d, [(W / 2, 84, 52), (W / 2 - 34, 110, 32), (W / 2 + 34, 108, 32)], 6, 20)
    angry_eyes(d, W / 2, 88)
    write('obstacle_park_jump_tall', d, g, 0.8, 1.6, 'pivot bottom-centre; needs the double jump (tag Jump)')
    # jump_tall2: a tall violet trunk with a thorny crown
    d = world_doc(0.9, 1.5)
    W, H = d.w, d.h
    stump(d, W / 2, 120, 100, H - 124)
    bramble(d, [(W / 2 - 40, 110, 40), (W / 2 + 40, 106, 40), (W / 2, 76, 48)], 6, 20)
    angry_eyes(d, W / 2, 200, 1.1)
    vine = f'M{fmt(W / 2 - 50)} {fmt(H - 30)} Q{fmt(W / 2 + 40)} {fmt(H - 90)} {fmt(W / 2 - 10)} {fmt(H - 160)} Q{fmt(W / 2 - 60)} {fmt(H - 210)} {fmt(W / 2 + 44)} {fmt(H - 230)}'
    d.add(path(vine, stroke=OL, sw=16) + path(vine, stroke=PINK, sw=8))
    write('obstacle_park_jump_tall2', d, g, 0.9, 1.5, 'pivot bottom-centre; needs the double jump (tag Jump)')
    # slide: a low branch with thorny vines; the lower half stays empty
    for name, wu in (('obstacle_park_slide', 1.2), ('obstacle_park_slide_long', 3.0)):
        d = world_doc(wu, 1.0)
        W, H = d.w, d.h
        br = f'M-10 40 Q{fmt(W * 0.3)} 70 {fmt(W * 0.55)} 52 Q{fmt(W * 0.8)} 36 {fmt(W + 10)} 56'
        d.add(path(br, stroke=OL, sw=44) + path(br, stroke='#8f3a8c', sw=32))
        d.add(path(f'M20 38 Q{fmt(W * 0.3)} 62 {fmt(W * 0.55)} 44', stroke='#a65aa2', sw=8))
        n = max(3, int(wu * 3))
        for k in range(n):
            x = (k + 0.5) * W / n
            # everything stays above half height: the gap under it is 0.5 units
            by = 78 + (k % 2) * 12
            v = f'M{fmt(x)} 56 Q{fmt(x + 10)} {fmt((56 + by) / 2)} {fmt(x)} {fmt(by)}'
            d.add(path(v, stroke=OL, sw=14) + path(v, stroke=PINK, sw=7))
            bramble(d, [(x, by, 22)], 6, 11)
        write(name, d, g, wu, 1.0, 'pivot bottom-centre; hangs in the top half, slide under (tag Slide)')

def city_obstacles():
    g = 'obstacles'
    def stripes(d, x0, x1, y, h):
        d.add(rect(x0, y, x1 - x0, h, fill='#ffffff', stroke=OL, sw=3))
    # jump: a teal traffic cone
    d = world_doc(0.8, 0.8)
    W, H = d.w, d.h
    d.add(rect(20, H - 34, W - 40, 28, 8, fill=TEAL_D, stroke=OL, sw=5))
    d.add(path(f'M{W / 2 - 14} 24 Q{W / 2} 14 {W / 2 + 14} 24 L{W / 2 + 62} {H - 30} L{W / 2 - 62} {H - 30} Z', fill=TEAL, stroke=OL, sw=5))
    d.add(path(f'M{W / 2 - 35} 100 L{W / 2 + 35} 100 L{W / 2 + 44} 124 L{W / 2 - 44} 124 Z', fill='#ffffff', stroke=OL, sw=3.5))
    d.add(path(f'M{W / 2 - 20} 58 L{W / 2 + 20} 58 L{W / 2 + 26} 76 L{W / 2 - 26} 76 Z', fill='#ffffff', stroke=OL, sw=3.5))
    d.add(path(f'M{W / 2 - 8} 34 L{W / 2 - 40} {H - 40}', stroke=TEAL_L, sw=7, op=0.8))
    write('obstacle_city_jump', d, g, 0.8, 0.8, 'pivot bottom-centre; jump over (tag Jump)')
    # jump2: a teal fire hydrant
    d = world_doc(0.9, 0.7)
    W, H = d.w, d.h
    cx = W / 2
    d.add(rect(cx - 52, H - 26, 104, 22, 6, fill=TEAL_D, stroke=OL, sw=5))
    d.add(rect(cx - 84, 80, 168, 34, 12, fill=TEAL_D, stroke=OL, sw=5))
    d.add(circle(cx - 84, 97, 14, fill='#ffc93c', stroke=OL, sw=4)); d.add(circle(cx + 84, 97, 14, fill='#ffc93c', stroke=OL, sw=4))
    d.add(path(f'M{cx - 44} {H - 24} L{cx - 44} 56 Q{cx - 44} 24 {cx} 22 Q{cx + 44} 24 {cx + 44} 56 L{cx + 44} {H - 24} Z', fill=TEAL, stroke=OL, sw=5))
    d.add(rect(cx - 54, 48, 108, 18, 8, fill=TEAL_D, stroke=OL, sw=4.5))
    d.add(rect(cx - 10, 8, 20, 18, 4, fill=TEAL_D, stroke=OL, sw=4))
    d.add(circle(cx, 110, 16, fill='#ffc93c', stroke=OL, sw=4))
    d.add(path(f'M{cx - 28} 72 L{cx - 28} {H - 34}', stroke=TEAL_L, sw=8, op=0.8))
    write('obstacle_city_jump2', d, g, 0.9, 0.7, 'pivot bottom-centre; jump over (tag Jump)')
    # jump_tall: a stack of two road barrier drums
    d = world_doc(0.8, 1.6)
    W, H = d.w, d.h
    for k in range(3):
        y1 = H - 8 - k * 124
        d.add(path(f'M{W / 2 - 80} {y1} L{W / 2 - 74} {y1 - 116} L{W / 2 + 74} {y1 - 116} L{W / 2 + 80} {y1} Z', fill=TEAL, stroke=OL, sw=5))
        d.add(rect(W / 2 - 78, y1 - 86, 156, 22, fill='#ffffff', stroke=OL, sw=3.5))
        d.add(rect(W / 2 - 78, y1 - 46, 156, 22, fill='#ffffff', stroke=OL, sw=3.5))
        d.add(ellipse(W / 2, y1 - 116, 76, 10, fill=TEAL_D, stroke=OL, sw=4))
        d.add(path(f'M{W / 2 - 56} {y1 - 110} L{W / 2 - 58} {y1 - 10}', stroke=TEAL_L, sw=7, op=0.7))
    d.add(circle(W / 2, H - 8 - 3 * 124 - 4, 24, fill='#ffc93c', op=0.3))
    d.add(circle(W / 2, H - 8 - 3 * 124 - 4, 14, fill='#ffc93c', stroke=OL, sw=4))
    write('obstacle_city_jump_tall', d, g, 0.8, 1.6, 'pivot bottom-centre; needs the double jump (tag Jump)')
    # jump_tall2: a teal newspaper box / post box
    d = world_doc(0.9, 1.5)
    W, H = d.w, d.h
    d.add(rect(40, H - 40, 26, 36, 4, fill=TEAL_D, stroke=OL, sw=4)); d.add(rect(W - 66, H - 40, 26, 36, 4, fill=TEAL_D, stroke=OL, sw=4))
    d.add(rect(24, 70, W - 48, H - 104, 26, fill=TEAL, stroke=OL, sw=6))
    d.add(path(f'M24 110 Q24 26 {W / 2} 26 Q{W - 24} 26 {W - 24} 110 Z', fill=TEAL_D, stroke=OL, sw=6))
    d.add(rect(60, 150, W - 120, 22, 10, fill=OL))
    d.add(rect(56, 210, W - 112, 120, 12, fill='#ffffff', stroke=OL, sw=4))
    d.add(path(rounded_star_d(W / 2, 270, 34, 15), fill='#ffc93c', stroke=OL, sw=4))
    d.add(path(f'M50 90 L50 {H - 60}', stroke=TEAL_L, sw=9, op=0.7))
    write('obstacle_city_jump_tall2', d, g, 0.9, 1.5, 'pivot bottom-centre; needs the double jump (tag Jump)')
    # slide: a barrier arm with hanging warning banner
    for name, wu in (('obstacle_city_slide', 1.2), ('obstacle_city_slide_long', 3.0)):
        d = world_doc(wu, 1.0)
        W, H = d.w, d.h
        d.add(rect(-6, 20, W + 12, 40, 12, fill='#ffffff', stroke=OL, sw=5))
        n = int(wu * 4)
        for k in range(n):
            x = k * W / n + 10
            d.add(poly([(x, 22), (x + W / n / 2, 22), (x + W / n / 2 - 20, 58), (x - 20, 58)], fill=TEAL))
        d.add(rect(-6, 20, W + 12, 40, 12, stroke=OL, sw=5))
        # banner flaps hang below the arm
        m = max(2, int(wu * 2))
        for k in range(m):
            x = (k + 0.5) * W / m
            d.add(path(f'M{fmt(x - 46)} 58 L{fmt(x + 46)} 58 L{fmt(x + 40)} 118 L{fmt(x)} 104 L{fmt(x - 40)} 118 Z', fill=TEAL_D, stroke=OL, sw=4.5))
            d.add(path(f'M{fmt(x - 20)} 74 L{fmt(x)} 96 L{fmt(x + 20)} 74', stroke='#ffc93c', sw=6))
        for x in (30, W - 30):
            d.add(circle(x, 40, 10, fill='#ffc93c', stroke=OL, sw=3.5))
        write(name, d, g, wu, 1.0, 'pivot bottom-centre; hangs in the top half, slide under (tag Slide)')

def decals():
    g = 'decals'
    d = world_doc(0.8, 1.0)
    W, H = d.w, d.h
    d.add(rect(W / 2 - 12, 90, 24, H - 94, 6, fill='#a5683a', stroke=OL, sw=5))
    d.add(path('M18 52 L130 52 L130 22 L190 86 L130 150 L130 120 L18 120 Z', fill='#ffc93c', stroke=OL, sw=6))
    d.add(path('M30 64 L138 64', stroke='#fff3b0', sw=6))
    write('decal_arrow', d, g, 0.8, 1.0, 'pivot bottom-centre; sign pointing right')
    d = world_doc(1.0, 2.0)
    W, H = d.w, d.h
    d.add(rect(30, 20, 18, H - 30, 8, fill='#eef1f6', stroke=OL, sw=5))
    d.add(circle(39, 18, 14, fill='#ffc93c', stroke=OL, sw=4))
    fw, fh, cols, rows = 190, 130, 6, 4
    x0, y0 = 48, 40
    d.add(path(f'M{x0} {y0} Q{x0 + fw / 2} {y0 - 16} {x0 + fw} {y0} L{x0 + fw} {y0 + fh} Q{x0 + fw / 2} {y0 + fh - 16} {x0} {y0 + fh} Z', fill='#ffffff', stroke=OL, sw=5))
    cw, ch = fw / cols, fh / rows
    for i in range(cols):
        for j in range(rows):
            if (i + j) % 2 == 0:
                yy = y0 + j * ch - 16 * math.sin(math.pi * (i + 0.5) / cols) + 2
                d.add(rect(x0 + i * cw, yy, cw, ch, fill=OL))
    d.add(path(f'M{x0} {y0} Q{x0 + fw / 2} {y0 - 16} {x0 + fw} {y0} L{x0 + fw} {y0 + fh} Q{x0 + fw / 2} {y0 + fh - 16} {x0} {y0 + fh} Z', stroke=OL, sw=5))
    d.add(ellipse(39, H - 10, 40, 10, fill='#8a8a9a', stroke=OL, sw=4))
    write('decal_finish_flag', d, g, 1.0, 2.0, 'pivot bottom-centre; chequered finish flag')
    d = world_doc(0.8, 1.6)
    W, H = d.w, d.h
    d.add(rect(28, 20, 16, H - 28, 7, fill='#eef1f6', stroke=OL, sw=5))
    d.add(circle(36, 18, 12, fill='#ffc93c', stroke=OL, sw=4))
    d.add(path('M44 34 Q120 40 190 70 Q120 100 44 120 Z', fill='#4fc3ff', stroke=OL, sw=5))
    d.add(path(rounded_star_d(96, 76, 22, 10), fill='#ffffff', stroke=OL, sw=3.5))
    d.add(ellipse(36, H - 8, 30, 8, fill='#8a8a9a', stroke=OL, sw=4))
    write('decal_checkpoint_flag', d, g, 0.8, 1.6, 'pivot bottom-centre; checkpoint pennant')

def build():
    for env in ENVS:
        g = f'level_{env}'
        write(f'ground_{env}_chunk', ground_piece(env, 2, f'ground_{env}_chunk'), g, 2, 1.2, 'pivot top-centre; walking surface on the top edge')
        write(f'ground_{env}_long', ground_piece(env, 5, f'ground_{env}_long'), g, 5, 1.2, 'pivot top-centre; walking surface on the top edge')
        write(f'ground_{env}_full', ground_piece(env, 9.99, f'ground_{env}_full', True), g, 9.99, 1.2, 'pivot top-centre; open sides join the next tile seamlessly')
        write(f'ground_{env}_soil', soil(env), g, 1, 4, 'pivot top-centre; drawn under ground pieces, stretched to their width')
        write(f'platform_{env}_short', platform_piece(env, 1.5), g, 1.5, 0.35, 'pivot top-centre; standing surface on the top edge')
        write(f'platform_{env}_regular', platform_piece(env, 3), g, 3, 0.35, 'pivot top-centre; standing surface on the top edge')
        write(f'platform_{env}_long', platform_piece(env, 5), g, 5, 0.35, 'pivot top-centre; standing surface on the top edge')
        write(f'background_{env}', background(env), f'bg', 20, 10, 'pivot bottom-left; complete opaque picture, tiles horizontally')
        write(f'background_{env}_far', background(env, True), f'bg', 20, 10, 'pivot bottom-left; sky and distant layer only, opaque, tiles horizontally')
        write(f'foreground_{env}', foreground(env), f'fg', 20, 2, 'pivot bottom-left; mostly transparent strip, tiles horizontally')
    park_obstacles(); city_obstacles(); decals()
