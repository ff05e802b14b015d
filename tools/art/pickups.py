"""Pets, sweets, coins, powerups, letters and effects."""
import math
from lib import *
from font import glyph_strokes

def strokes_svg(strokes, w, color, o, oc=OL, hi=None, shadow=None):
    s = ''
    def pl(st, col, width, dx=0, dy=0, op=None):
        p = ' '.join(f'{fmt(x + dx)},{fmt(y + dy)}' for x, y in st)
        o_ = f' opacity="{fmt(float(op))}"' if op is not None else ''
        return f'<polyline points="{p}" fill="none" stroke="{col}" stroke-width="{fmt(float(width))}" stroke-linecap="round" stroke-linejoin="round"{o_}/>'
    if shadow:
        s += ''.join(pl(st, oc, w + 2 * o, shadow[0], shadow[1], 0.35) for st in strokes)
    s += ''.join(pl(st, oc, w + 2 * o) for st in strokes)
    s += ''.join(pl(st, color, w) for st in strokes)
    if hi:
        s += ''.join(pl(st, hi, w * 0.35, -w * 0.12, -w * 0.14, 0.8) for st in strokes)
    return s

# ---------------------------------------------------------------- pets
CAT = '#3a3352'; CAT_L = '#5b5280'; CAT_EYE = '#c9f25a'

def cat(d, pose, blink=False):
    bx, by = pose['body']        # body centre
    tilt = pose.get('tilt', 0)
    legs = pose['legs']          # four (hip_dx, hip_dy, a1, a2): back-far, front-far, back-near, front-near
    def leg(hx, hy, a1, a2, far):
        k = (hx + 20 * math.sin(math.radians(a1)), hy + 20 * math.cos(math.radians(a1)))
        f = (k[0] + 19 * math.sin(math.radians(a2)), k[1] + 19 * math.cos(math.radians(a2)))
        col = darken(CAT, 0.25) if far else CAT
        d.add(limb([(hx, hy), k, f], 11, col, 4))
        d.add(ellipse(f[0] + 2, f[1], 7, 5, fill=col, stroke=OL, sw=3.5))
    d.open_g(f'rotate({tilt} {bx} {by})')
    # a pale halo keeps the black cat readable on the night backgrounds
    d.add(ellipse(bx, by, 54, 33, fill='#efe8ff', op=0.35))
    d.add(ellipse(bx + 42, by - 22 + pose.get('head_dy', 0), 39, 35, fill='#efe8ff', op=0.35))
    # tail
    ta = pose.get('tail', 0)
    t0 = (bx - 40, by - 6)
    tail = f'M{fmt(t0[0])} {fmt(t0[1])} Q{fmt(t0[0] - 34)} {fmt(t0[1] - 6 + ta)} {fmt(t0[0] - 30)} {fmt(t0[1] - 44 + ta)}'
    d.add(path(tail, stroke=OL, sw=19) + path(tail, stroke=CAT, sw=11))
    for i, (hx, hy, a1, a2) in enumerate(legs[:2]):
        leg(bx + hx, by + hy, a1, a2, True)
    d.add(ellipse(bx, by, 46, 25, fill=CAT, stroke=OL, sw=5))
    d.add(path(f'M{bx - 34} {by - 12} Q{bx} {by - 28} {bx + 30} {by - 14}', stroke=CAT_L, sw=6, op=0.9))
    for hx, hy, a1, a2 in legs[2:]:
        leg(bx + hx, by + hy, a1, a2, False)
    # head
    hx, hy = bx + 42, by - 22 + pose.get('head_dy', 0)
    for ex in (-18, 14):
        d.add(poly([(hx + ex - 11, hy - 16), (hx + ex + 2, hy - 44), (hx + ex + 13, hy - 14)], fill=CAT, stroke=OL, sw=5))
        d.add(poly([(hx + ex - 5, hy - 18), (hx + ex + 2, hy - 34), (hx + ex + 7, hy - 18)], fill='#e88aa8'))
    d.add(ellipse(hx, hy, 31, 27, fill=CAT, stroke=OL, sw=5))
    d.add(ellipse(hx - 8, hy - 14, 12, 6, fill=CAT_L, op=0.7))
    # grumpy eyes: a flat lid cuts each one
    for ex in (-10, 12):
        if blink:
            d.add(path(f'M{hx + ex - 8} {hy - 1} Q{hx + ex} {hy + 4} {hx + ex + 8} {hy - 1}', stroke=CAT_EYE, sw=4))
        else:
            d.add(ellipse(hx + ex, hy, 8.5, 8, fill=CAT_EYE, stroke=OL, sw=2.5))
            d.add(ellipse(hx + ex + 1.5, hy + 1, 2.8, 6, fill=OL))
            d.add(path(f'M{hx + ex - 10} {hy - 6} L{hx + ex + 10} {hy - 2 if ex < 0 else hy - 6} L{hx + ex + 10} {hy - 10} L{hx + ex - 10} {hy - 10} Z' if ex < 0 else
                       f'M{hx + ex - 10} {hy - 2} L{hx + ex + 10} {hy - 6} L{hx + ex + 10} {hy - 10} L{hx + ex - 10} {hy - 10} Z', fill=CAT))
            d.add(path(f'M{hx + ex - 9} {hy - 5 if ex < 0 else hy - 2} L{hx + ex + 9} {hy - 2 if ex < 0 else hy - 5}', stroke=OL, sw=3))
    d.add(path(f'M{hx + 1} {hy + 9} l-4 -4 l8 0 Z', fill='#ff9fb8', stroke=OL, sw=2))
    d.add(path(f'M{hx - 5} {hy + 15} Q{hx + 1} {hy + 11} {hx + 7} {hy + 15}', stroke=OL, sw=2.5))
    for k in (-1, 1):
        d.add(path(f'M{hx + 14} {hy + 10 + k * 3} L{hx + 36} {hy + 7 + k * 7}', stroke='#d8d0ee', sw=1.8))
        d.add(path(f'M{hx - 12} {hy + 10 + k * 3} L{hx - 32} {hy + 7 + k * 7}', stroke='#d8d0ee', sw=1.8))
    # collar with a bell
    d.add(path(f'M{hx - 24} {hy + 16} Q{hx - 4} {hy + 30} {hx + 16} {hy + 20}', stroke=OL, sw=10) +
          path(f'M{hx - 24} {hy + 16} Q{hx - 4} {hy + 30} {hx + 16} {hy + 20}', stroke='#e8364f', sw=5))
    d.add(circle(hx - 3, hy + 28, 5.5, fill='#ffc93c', stroke=OL, sw=2.5))
    d.close_g()

CAT_RUN = [
    dict(body=(86, 96), tilt=-4, tail=-6, legs=[(-30, 8, -60, -30), (30, 10, 60, 80), (-26, 10, -50, -20), (34, 12, 50, 70)]),
    dict(body=(86, 102), tilt=2, tail=4, legs=[(-30, 8, 10, -40), (30, 10, -10, 30), (-26, 10, 30, -20), (34, 12, -30, 10)]),
    dict(body=(86, 92), tilt=-2, tail=-10, legs=[(-30, 8, -40, -80), (30, 10, 40, 60), (-26, 10, -30, -70), (34, 12, 30, 50)]),
    dict(body=(86, 104), tilt=4, tail=8, legs=[(-30, 8, 40, 10), (30, 10, -40, -10), (-26, 10, 50, 20), (34, 12, -20, 0)]),
]

def cat_sit(d, tail, blink):
    bx, by = 80, 112
    d.add(ellipse(bx - 2, by + 6, 44, 42, fill='#efe8ff', op=0.35))
    d.add(ellipse(bx + 10, by - 38, 39, 35, fill='#efe8ff', op=0.35))
    t = f'M{bx - 26} {by + 30} Q{bx - 60} {by + 30 + tail * 0.3} {bx - 54 + tail} {by - 10}'
    d.add(path(t, stroke=OL, sw=19) + path(t, stroke=CAT, sw=11))
    d.add(path(f'M{bx - 34} {by + 38} Q{bx - 40} {by - 20} {bx + 4} {by - 26} Q{bx + 36} {by - 20} {bx + 30} {by + 38} Z', fill=CAT, stroke=OL, sw=5))
    d.add(path(f'M{bx - 24} {by + 20} Q{bx - 28} {by - 10} {bx - 4} {by - 16}', stroke=CAT_L, sw=6))
    for fx in (bx + 2, bx + 20):
        d.add(ellipse(fx, by + 38, 10, 6, fill=CAT, stroke=OL, sw=4))
    p = dict(body=(0, 0))
    # reuse the head from the runner with a neutral frame
    hx, hy = bx + 10, by - 38
    sub = Doc(1, 1)
    pose = dict(body=(hx - 42, hy + 22), legs=[], tail=0)
    # draw only head via a trimmed copy of cat(): simplest is to call cat with no legs and hide body
    cat_head(d, hx, hy, blink)

def cat_head(d, hx, hy, blink):
    for ex in (-18, 14):
        d.add(poly([(hx + ex - 11, hy - 16), (hx + ex + 2, hy - 44), (hx + ex + 13, hy - 14)], fill=CAT, stroke=OL, sw=5))
        d.add(poly([(hx + ex - 5, hy - 18), (hx + ex + 2, hy - 34), (hx + ex + 7, hy - 18)], fill='#e88aa8'))
    d.add(ellipse(hx, hy, 31, 27, fill=CAT, stroke=OL, sw=5))
    d.add(ellipse(hx - 8, hy - 14, 12, 6, fill=CAT_L, op=0.7))
    for ex in (-10, 12):
        if blink:
            d.add(path(f'M{hx + ex - 8} {hy - 1} Q{hx + ex} {hy + 4} {hx + ex + 8} {hy - 1}', stroke=CAT_EYE, sw=4))
        else:
            d.add(ellipse(hx + ex, hy, 8.5, 8, fill=CAT_EYE, stroke=OL, sw=2.5))
            d.add(ellipse(hx + ex + 1.5, hy + 1, 2.8, 6, fill=OL))
            lid = (f'M{hx + ex - 10} {hy - 6} L{hx + ex + 10} {hy - 2} L{hx + ex + 10} {hy - 11} L{hx + ex - 10} {hy - 11} Z' if ex < 0 else
                   f'M{hx + ex - 10} {hy - 2} L{hx + ex + 10} {hy - 6} L{hx + ex + 10} {hy - 11} L{hx + ex - 10} {hy - 11} Z')
            d.add(path(lid, fill=CAT))
            d.add(path(f'M{hx + ex - 9} {hy - 5 if ex < 0 else hy - 2} L{hx + ex + 9} {hy - 2 if ex < 0 else hy - 5}', stroke=OL, sw=3))
    d.add(path(f'M{hx + 1} {hy + 9} l-4 -4 l8 0 Z', fill='#ff9fb8', stroke=OL, sw=2))
    d.add(path(f'M{hx - 5} {hy + 15} Q{hx + 1} {hy + 11} {hx + 7} {hy + 15}', stroke=OL, sw=2.5))
    for k in (-1, 1):
        d.add(path(f'M{hx + 14} {hy + 10 + k * 3} L{hx + 36} {hy + 7 + k * 7}', stroke='#d8d0ee', sw=1.8))
        d.add(path(f'M{hx - 12} {hy + 10 + k * 3} L{hx - 32} {hy + 7 + k * 7}', stroke='#d8d0ee', sw=1.8))
    d.add(path(f'M{hx - 24} {hy + 16} Q{hx - 4} {hy + 30} {hx + 16} {hy + 20}', stroke=OL, sw=10) +
          path(f'M{hx - 24} {hy + 16} Q{hx - 4} {hy + 30} {hx + 16} {hy + 20}', stroke='#e8364f', sw=5))
    d.add(circle(hx - 3, hy + 28, 5.5, fill='#ffc93c', stroke=OL, sw=2.5))

# Duzo Raz: a round hovering robot
BOT = '#eef1f6'; BOT_D = '#b9c2d3'; BOT_ACC = '#ff8a3d'; SCREEN = '#1f2b4a'; EYE = '#5ff0ff'

def robot(d, bob, flame, blink=False, light=True, arm=0):
    cx, cy = 80, 70 + bob
    # thruster flame
    if flame > 0:
        fl = d.lin([(0, '#fff6b0'), (0.5, '#ffb23c'), (1, '#ff5a1f', 0)])
        d.add(path(f'M{cx - 14} {cy + 42} Q{cx} {cy + 42 + 40 * flame} {cx + 14} {cy + 42} Z', fill=fl))
        d.add(path(f'M{cx - 7} {cy + 42} Q{cx} {cy + 42 + 22 * flame} {cx + 7} {cy + 42} Z', fill='#ffffff', op=0.85))
    d.add(rect(cx - 16, cy + 30, 32, 14, 4, fill=BOT_D, stroke=OL, sw=4))
    # arms
    for s in (-1, 1):
        a = arm * s
        d.add(limb([(cx + s * 40, cy + 8), (cx + s * 54, cy + 20 - a), (cx + s * 56, cy + 32 - a)], 8, BOT_D, 4))
        d.add(circle(cx + s * 56, cy + 34 - a, 7, fill=BOT_ACC, stroke=OL, sw=3.5))
    # antenna
    d.add(path(f'M{cx} {cy - 42} L{cx + 4} {cy - 60}', stroke=OL, sw=8) + path(f'M{cx} {cy - 42} L{cx + 4} {cy - 60}', stroke=BOT_D, sw=3.5))
    d.add(circle(cx + 4, cy - 63, 7, fill='#ff4b5c' if light else '#8a2a3a', stroke=OL, sw=3.5))
    if light:
        d.add(circle(cx + 4, cy - 63, 12, fill='#ff4b5c', op=0.25))
    body = d.lin([(0, '#ffffff'), (1, BOT_D)])
    d.add(ellipse(cx, cy, 46, 42, fill=body, stroke=OL, sw=5))
    d.add(path(f'M{cx - 44} {cy + 6} Q{cx} {cy + 24} {cx + 44} {cy + 6}', stroke=BOT_ACC, sw=6))
    # visor
    d.add(rect(cx - 30, cy - 24, 62, 34, 16, fill=SCREEN, stroke=OL, sw=4))
    for ex in (cx - 11, cx + 15):
        if blink:
            d.add(path(f'M{ex - 7} {cy - 6} L{ex + 7} {cy - 6}', stroke=EYE, sw=4))
        else:
            d.add(ellipse(ex, cy - 7, 6.5, 8.5, fill=EYE))
            d.add(circle(ex + 2, cy - 10, 2.2, fill='#ffffff'))
    d.add(path(f'M{cx - 24} {cy - 18} Q{cx - 10} {cy - 24} {cx + 4} {cy - 20}', stroke='#ffffff', sw=3, op=0.5))
    d.add(circle(cx - 28, cy + 20, 4, fill=BOT_ACC, stroke=OL, sw=2))
    d.add(circle(cx + 28, cy + 20, 4, fill=BOT_ACC, stroke=OL, sw=2))

def build_pets():
    g = 'pets'
    for i, p in enumerate(CAT_RUN):
        d = Doc(192, 160); cat(d, p)
        write(f'cranky_cat_run_{i}', d, g, 0.75, 0.625, 'pivot bottom-centre; black cat running right')
    for i in range(2):
        d = Doc(160, 160); cat_sit(d, tail=(0, 14)[i], blink=i == 1)
        write(f'cranky_cat_idle_{i}', d, g, 0.625, 0.625, 'pivot bottom-centre; sitting, tail flick and blink')
    for i in range(4):
        d = Doc(160, 160); robot(d, (0, -3, -5, -2)[i], (1.0, 0.7, 0.9, 0.6)[i], arm=(0, 4, 6, 2)[i])
        write(f'duzo_raz_fly_{i}', d, g, 0.625, 0.625, 'pivot centre; hovering robot with thruster')
    for i in range(2):
        d = Doc(160, 160); robot(d, 0, 0.45, blink=i == 1, light=i == 0)
        write(f'duzo_raz_idle_{i}', d, g, 0.625, 0.625, 'pivot centre; blink and antenna light')
    d = Doc(128, 52)
    fl = d.lin([(0, '#ff5a1f', 0), (0.6, '#ffb23c'), (1, '#fff6b0')], 0, 0, 1, 0)
    d.add(path('M2 26 L28 14 L28 38 Z', fill=fl))
    d.add(poly([(30, 14), (18, 4), (40, 14)], fill='#3d4bb8', stroke=OL, sw=3.5))
    d.add(poly([(30, 38), (18, 48), (40, 38)], fill='#3d4bb8', stroke=OL, sw=3.5))
    body = d.lin([(0, '#ffffff'), (1, '#b9c2d3')])
    d.add(path('M26 15 L92 15 Q122 16 124 26 Q122 36 92 37 L26 37 Z', fill=body, stroke=OL, sw=4))
    d.add(path('M92 15 Q122 16 124 26 Q122 36 92 37 Z', fill='#e8364f', stroke=OL, sw=4))
    d.add(rect(52, 15, 10, 22, fill='#ffc93c', stroke=OL, sw=3))
    d.add(path('M30 20 L88 20', stroke='#ffffff', sw=3, op=0.8))
    write('missile', d, g, 0.5, 0.2, 'pivot centre; flies to the right')
    d = Doc(104, 104)
    fish = 'M10 52 Q30 18 62 22 Q84 26 92 48 L100 34 Q104 52 100 70 L92 56 Q84 80 60 84 Q28 86 10 52 Z'
    d.add(path(fish, fill='#e8a95c', stroke=OL, sw=4.5))
    d.add(path('M20 52 Q36 30 60 32 Q80 36 84 52', stroke='#f7cf8e', sw=5))
    d.add(path('M50 40 Q58 52 50 66 M62 40 Q70 52 62 66', stroke='#b8763a', sw=3))
    d.add(circle(28, 46, 5, fill=OL))
    d.add(circle(29.5, 44.5, 1.5, fill='#ffffff'))
    for x, y in ((40, 60), (72, 44), (76, 62)):
        d.add(circle(x, y, 3, fill='#ff9fb8', stroke=OL, sw=1.5))
    write('fish_cookie', d, g, 0.4, 0.4, 'pivot centre; fish-shaped biscuit')

# ---------------------------------------------------------------- sweets and coins
def gloss(d, cx, cy, rx, ry):
    d.add(ellipse(cx, cy, rx, ry, fill='#ffffff', op=0.55))

def gummy_bear(d):
    c, cd = '#ff4f6d', '#c42847'
    f = d.rad([(0, lighten(c, 0.35)), (0.7, c), (1, cd)], 0.4, 0.35, 0.7)
    s = 90 / 96
    d.open_g(f'scale({fmt(s)})')
    d.add(blob([(30, 22, 11), (66, 22, 11), (48, 34, 22), (48, 64, 26), (24, 54, 9), (72, 54, 9), (30, 84, 11), (66, 84, 11)], c, 4.5))
    d.add(ellipse(48, 34, 22, 20, fill=f))
    d.add(ellipse(48, 64, 24, 24, fill=f, op=0.9))
    d.add(circle(40, 32, 3.2, fill=OL)); d.add(circle(56, 32, 3.2, fill=OL))
    d.add(ellipse(48, 40, 6, 4.5, fill=cd))
    gloss(d, 38, 24, 6, 3.5); gloss(d, 36, 56, 5, 8)
    d.close_g()

def cheesecake(d, top, top_d):
    s = 90 / 96
    d.open_g(f'scale({fmt(s)})')
    d.add(path('M10 62 L52 34 L88 50 L88 78 L10 86 Z', fill='#fff0c8', stroke=OL, sw=4.5))
    d.add(path('M10 62 L88 50 L88 78 L10 86 Z', fill='#ffe29a', stroke=OL, sw=4.5))
    d.add(path('M10 78 L88 70 L88 78 L10 86 Z', fill='#c98b4a', stroke=OL, sw=3.5))
    d.add(path('M8 60 Q10 42 50 28 Q72 24 90 46 Q92 52 84 52 Q80 62 72 54 Q64 66 56 56 Q46 68 38 58 Q28 70 20 62 Q12 68 8 60 Z', fill=top, stroke=OL, sw=4.5))
    d.add(path('M22 50 Q40 36 62 34', stroke='#ffffff', sw=4, op=0.6))
    d.add(circle(54, 22, 9, fill='#e8364f', stroke=OL, sw=3.5))
    d.add(path('M55 14 Q58 6 64 4', stroke='#3f8a3a', sw=3))
    gloss(d, 51, 19, 3, 2)
    d.close_g()

def coin(d, size, c, cd, hi, emblem='star'):
    r = size / 2
    f = d.rad([(0, hi), (0.6, c), (1, cd)], 0.38, 0.32, 0.75)
    d.add(circle(r, r, r - 3, fill=f, stroke=OL, sw=max(3.5, size * 0.05)))
    d.add(circle(r, r, r * 0.7, stroke=cd, sw=size * 0.05))
    if emblem == 'star':
        d.add(path(rounded_star_d(r, r + size * 0.01, r * 0.44, r * 0.2), fill=lighten(c, 0.25), stroke=cd, sw=size * 0.03))
    d.add(path(f'M{fmt(r * 0.45)} {fmt(r * 0.75)} Q{fmt(r * 0.6)} {fmt(r * 0.4)} {fmt(r * 0.95)} {fmt(r * 0.3)}', stroke='#ffffff', sw=size * 0.06, op=0.75))

def wrapped_sweet(d, c, cd, hi, stripe):
    # big wrapped candy: twisted ends and a glossy middle
    for s in (-1, 1):
        cx = 102 + s * 70
        d.add(path(f'M{102 + s * 34} 102 L{cx + s * 22} 62 Q{cx + s * 34} 102 {cx + s * 22} 142 Z', fill=c, stroke=OL, sw=5))
        d.add(path(f'M{102 + s * 40} 102 L{cx + s * 14} 76 M{102 + s * 40} 102 L{cx + s * 14} 128', stroke=cd, sw=4))
    f = d.rad([(0, hi), (0.6, c), (1, cd)], 0.38, 0.32, 0.7)
    d.add(circle(102, 102, 46, fill=f, stroke=OL, sw=5))
    for k in range(3):
        x = 78 + k * 24
        d.add(path(f'M{x} 60 Q{x + 18} 102 {x} 144', stroke=stripe, sw=8, op=0.85))
    d.add(circle(102, 102, 46, stroke=OL, sw=5))
    d.add(path('M72 84 Q80 66 100 62', stroke='#ffffff', sw=7, op=0.7))

def sparkle(d, cx, cy, r, col='#fff6b0'):
    d.add(path(rounded_star_d(cx, cy, r, r * 0.32, 4), fill=col, stroke=OL, sw=max(2.5, r * 0.12)))
    d.add(circle(cx, cy, r * 0.18, fill='#ffffff'))

def build_sweets():
    g = 'sweets'
    d = Doc(90, 90); gummy_bear(d); write('gummy_bear', d, g, 0.35, 0.35, 'pivot centre')
    d = Doc(90, 90); cheesecake(d, '#4fa8ff', '#2b6fd6'); write('blue_cheesecake', d, g, 0.35, 0.35, 'pivot centre')
    d = Doc(90, 90); cheesecake(d, '#ff9a3c', '#d96a1a'); write('orange_cheesecake', d, g, 0.35, 0.35, 'pivot centre')
    d = Doc(77, 77); coin(d, 77, '#c9d3e0', '#7d8aa3', '#ffffff'); write('silver_coin', d, g, 0.3, 0.3, 'pivot centre')
    d = Doc(77, 77); coin(d, 77, '#ffc93c', '#d38a12', '#fff6b0'); write('gold_coin', d, g, 0.3, 0.3, 'pivot centre')
    d = Doc(154, 154); coin(d, 154, '#ffc93c', '#d38a12', '#fff6b0'); write('large_gold_coin', d, g, 0.6, 0.6, 'pivot centre')
    for name, c, cd, hi, st in (('blue', '#4fa8ff', '#2b6fd6', '#c8e6ff', '#ffffff'),
                                ('orange', '#ff9a3c', '#d9641a', '#ffe0b0', '#fff2c0'),
                                ('purple', '#a45ef0', '#6d32b8', '#e6cfff', '#ffd1f4')):
        d = Doc(204.8, 204.8); wrapped_sweet(d, c, cd, hi, st)
        write(f'large_sweet_{name}', d, g, 0.8, 0.8, 'pivot centre; giant wrapped sweet')
    d = Doc(64, 64); sparkle(d, 32, 32, 28); write('sparkle_0', d, g, 0.25, 0.25, 'pivot centre; collect sparkle (tinted by code)')
    d = Doc(64, 64); sparkle(d, 26, 34, 20); sparkle(d, 48, 16, 11); write('sparkle_1', d, g, 0.25, 0.25, 'pivot centre; two small sparkles')
    d = Doc(77, 77)
    glow = d.rad([(0, '#ffffff', 0.9), (0.5, '#fff1a0', 0.4), (1, '#ffc93c', 0)])
    d.add(circle(38.5, 38.5, 38, fill=glow))
    d.add(path(rounded_star_d(38.5, 38.5, 34, 5, 4), fill='#ffffff'))
    d.add(path(rounded_star_d(38.5, 38.5, 18, 3, 4, -45), fill='#fff6b0'))
    write('coin_sparkle', d, g, 0.3, 0.3, 'pivot centre; glint laid over coins')

# ---------------------------------------------------------------- powerups
def badge(d, c, cd, hi):
    S = 154
    d.add(circle(S / 2, S / 2 + 3, 72, fill=OL, op=0.3))
    ring = d.lin([(0, '#fff6d0'), (1, '#ffc93c')])
    d.add(circle(S / 2, S / 2, 71, fill=ring, stroke=OL, sw=5))
    f = d.rad([(0, hi), (0.65, c), (1, cd)], 0.4, 0.3, 0.75)
    d.add(circle(S / 2, S / 2, 58, fill=f, stroke=OL, sw=4))
    return S

def badge_gloss(d):
    d.add(path('M38 52 Q52 26 82 24', stroke='#ffffff', sw=8, op=0.55))

def icon_bolt(d, cx, cy, s, col='#ffe14a'):
    pts = [(0.1, -1), (-0.55, 0.12), (-0.02, 0.12), (-0.2, 1), (0.55, -0.2), (0.04, -0.2), (0.3, -1)]
    d.add(poly([(cx + x * s, cy + y * s) for x, y in pts], fill=col, stroke=OL, sw=5))

def icon_magnet(d, cx, cy, s):
    # a horseshoe magnet opening upwards
    r1, r2 = s * 0.62, s * 0.24
    outer = f'M{fmt(cx - r1)} {fmt(cy - s * 0.5)} L{fmt(cx - r1)} {fmt(cy)} A{fmt(r1)} {fmt(r1)} 0 0 0 {fmt(cx + r1)} {fmt(cy)} L{fmt(cx + r1)} {fmt(cy - s * 0.5)} L{fmt(cx + r2)} {fmt(cy - s * 0.5)} L{fmt(cx + r2)} {fmt(cy)} A{fmt(r2)} {fmt(r2)} 0 0 1 {fmt(cx - r2)} {fmt(cy)} L{fmt(cx - r2)} {fmt(cy - s * 0.5)} Z'
    d.add(path(outer, fill='#e8364f', stroke=OL, sw=5))
    for sx in (-1, 1):
        x0 = cx + sx * (r1 + r2) / 2
        d.add(rect(x0 - (r1 - r2) / 2, cy - s * 0.82, r1 - r2, s * 0.34, fill='#eef1f6', stroke=OL, sw=4.5))
    d.add(path(f'M{fmt(cx - r1 * 0.7)} {fmt(cy + s * 0.1)} Q{fmt(cx - r1 * 0.5)} {fmt(cy + r1 * 0.6)} {fmt(cx)} {fmt(cy + r1 * 0.72)}', stroke='#ffffff', sw=4, op=0.6))

def icon_shoe(d, cx, cy, s):
    d.open_g(f'translate({fmt(cx)} {fmt(cy)}) scale({fmt(s / 40)})')
    d.add(path('M-30 10 L-28 -18 Q-26 -26 -16 -24 L-6 -22 Q0 -8 12 -6 L26 0 Q36 4 34 14 L-28 16 Z', fill='#ff8a3d', stroke=OL, sw=5))
    d.add(path('M-32 12 L36 12 Q36 22 26 22 L-28 22 Q-34 20 -32 12 Z', fill='#ffffff', stroke=OL, sw=4.5))
    d.add(path('M-8 -14 L2 -16 M-4 -6 L8 -9', stroke='#ffffff', sw=3.5))
    d.add(path('M-26 -16 L-16 -2 L-24 8', stroke='#ffe14a', sw=4.5))
    d.close_g()
    for k in range(3):
        y = cy - s * 0.35 + k * s * 0.32
        d.add(path(f'M{fmt(cx - s * 1.05)} {fmt(y)} L{fmt(cx - s * 0.78)} {fmt(y)}', stroke='#ffffff', sw=5))

def icon_bottle(d, cx, cy, s):
    d.open_g(f'translate({fmt(cx)} {fmt(cy)}) scale({fmt(s / 40)})')
    d.add(path('M-8 -38 L8 -38 L8 -22 Q24 -12 24 6 L24 30 Q24 38 16 38 L-16 38 Q-24 38 -24 30 L-24 6 Q-24 -12 -8 -22 Z', fill='#eef6ff', stroke=OL, sw=5))
    d.add(path('M-22 4 L22 4 L22 30 Q22 36 16 36 L-16 36 Q-22 36 -22 30 Z', fill='#7be04a'))
    d.add(rect(-11, -46, 22, 10, 3, fill='#e8364f', stroke=OL, sw=4))
    d.add(path('M0 28 L0 12 M-8 19 L0 10 L8 19', stroke='#ffffff', sw=5))
    d.add(path('M-16 -4 Q-16 -14 -6 -18', stroke='#ffffff', sw=4, op=0.8))
    d.close_g()

def icon_question(d, cx, cy, s):
    st = [[(cx - s * 0.4, cy - s * 0.35), (cx - s * 0.3, cy - s * 0.72), (cx + s * 0.05, cy - s * 0.82), (cx + s * 0.38, cy - s * 0.62),
           (cx + s * 0.38, cy - s * 0.32), (cx + s * 0.1, cy - s * 0.1), (cx, cy + s * 0.05), (cx, cy + s * 0.2)]]
    d.add(strokes_svg([smooth_pts(st[0])], s * 0.26, '#ffffff', 5))
    d.add(circle(cx, cy + s * 0.62, s * 0.17, fill='#ffffff', stroke=OL, sw=5))

def smooth_pts(pts, n=6):
    out = []
    for i in range(len(pts) - 1):
        p0 = pts[max(i - 1, 0)]; p1 = pts[i]; p2 = pts[i + 1]; p3 = pts[min(i + 2, len(pts) - 1)]
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(pts[-1])
    return out

def coin_stack(d, cx, cy, s):
    for k in range(3):
        y = cy + s * 0.5 - k * s * 0.32
        d.add(ellipse(cx - s * 0.15, y + s * 0.1, s * 0.5, s * 0.2, fill='#d38a12', stroke=OL, sw=4))
        d.add(ellipse(cx - s * 0.15, y, s * 0.5, s * 0.2, fill='#ffc93c', stroke=OL, sw=4))
    d.add(circle(cx + s * 0.42, cy - s * 0.42, s * 0.34, fill='#ffc93c', stroke=OL, sw=4))
    d.add(path(rounded_star_d(cx + s * 0.42, cy - s * 0.42, s * 0.18, s * 0.08), fill='#fff1a0'))

def build_powerups():
    g = 'powerups'
    specs = [('energy', '#7be04a', '#3f9a2a', '#d8ffc0', lambda d: icon_bolt(d, 77, 77, 40)),
             ('magnet', '#ff8fb0', '#d64a72', '#ffe0ea', lambda d: icon_magnet(d, 77, 84, 50)),
             ('coin', '#ffb23c', '#d9701a', '#ffe9b0', lambda d: coin_stack(d, 77, 80, 44)),
             ('sprint', '#4fc3ff', '#1f7fd6', '#d0f0ff', lambda d: icon_shoe(d, 84, 80, 40)),
             ('giant', '#b07cff', '#6d32b8', '#ecdcff', lambda d: icon_bottle(d, 77, 80, 38)),
             ('random', '#ff6b9a', '#8a4cf0', '#fff0a0', lambda d: icon_question(d, 77, 70, 44))]
    for name, c, cd, hi, ic in specs:
        d = Doc(154, 154)
        badge(d, c, cd, hi)
        if name == 'random':
            # a rainbow disc for the mystery badge
            for k, col in enumerate(('#ff5a5a', '#ffb23c', '#ffe14a', '#7be04a', '#4fc3ff', '#b07cff')):
                a0, a1 = math.radians(k * 60 - 90), math.radians(k * 60 - 30)
                d.add(path(f'M77 77 L{fmt(77 + 56 * math.cos(a0))} {fmt(77 + 56 * math.sin(a0))} A56 56 0 0 1 {fmt(77 + 56 * math.cos(a1))} {fmt(77 + 56 * math.sin(a1))} Z', fill=col))
            d.add(circle(77, 77, 58, stroke=OL, sw=4))
        ic(d)
        badge_gloss(d)
        write(f'powerup_{name}', d, g, 0.6, 0.6, 'pivot centre; round badge')

# ---------------------------------------------------------------- letters
def build_letters():
    g = 'letters'
    for i in range(26):
        ch = chr(65 + i)
        d = Doc(128, 128)
        f = d.rad([(0, '#e9f7ff'), (0.55, '#7fc8ff'), (1, '#4a6cf0')], 0.38, 0.3, 0.8)
        d.add(circle(64, 66, 58, fill=OL, op=0.25))
        d.add(circle(64, 64, 58, fill=f, stroke=OL, sw=5))
        s = 5.2
        st = glyph_strokes(ch, 64 - 5 * s, 64 - 7 * s, s)
        d.add(strokes_svg(st, 13, '#ffffff', 5, hi=None))
        d.add(strokes_svg(st, 5, '#ffe14a', 0, hi=None).split('/>', 1)[0] and '')
        d.add(path('M26 44 Q34 18 62 14', stroke='#ffffff', sw=8, op=0.7))
        d.add(circle(98, 96, 6, fill='#ffffff', op=0.5))
        write(f'letter_{ch.lower()}', d, g, 0.5, 0.5, 'pivot centre; bonus-word letter bubble')
    d = Doc(128, 128)
    d.add(rect(10, 10, 108, 108, 26, fill='#2b1d3a', op=0.35))
    d.add(rect(10, 10, 108, 108, 26, stroke='#ffffff', sw=5, op=0.7, extra=' stroke-dasharray="14 10"'))
    write('letter_slot_empty', d, g, None, None, 'HUD slot of a bonus-word letter not yet collected (128x128 px)')
    d = Doc(128, 128)
    f = d.lin([(0, '#fff6b0'), (1, '#ffb23c')])
    d.add(rect(10, 10, 108, 108, 26, fill=f, stroke=OL, sw=5))
    d.add(rect(20, 18, 88, 24, 12, fill='#ffffff', op=0.45))
    d.add(path(rounded_star_d(64, 68, 34, 15), fill='#ffffff', stroke=OL, sw=4.5))
    write('letter_slot_full', d, g, None, None, 'HUD slot of a collected bonus-word letter (128x128 px)')

# ---------------------------------------------------------------- effects
def cloud_circles(cx, cy, r, n, seed, spread=0.55):
    import random
    rnd = random.Random(seed)
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.3, 0.3)
        rr = r * rnd.uniform(0.35, 0.5)
        out.append((cx + math.cos(a) * r * spread, cy + math.sin(a) * r * spread * 0.8, rr))
    out.append((cx, cy, r * 0.55))
    return out

def build_effects():
    g = 'effects'
    S = 307.2
    c = S / 2
    for i in range(4):
        d = Doc(S, S)
        if i == 0:
            d.add(path(rounded_star_d(c, c, 84, 34, 8), fill='#fff6b0', stroke=OL, sw=5))
            d.add(circle(c, c, 30, fill='#ffffff'))
        elif i == 1:
            d.add(path(rounded_star_d(c, c, 130, 70, 10, -72), fill='#ff7a2a', stroke=OL, sw=6))
            d.add(path(rounded_star_d(c, c, 96, 50, 10, -90), fill='#ffc93c'))
            d.add(circle(c, c, 44, fill='#fff6b0'))
        elif i == 2:
            d.add(blob(cloud_circles(c, c + 6, 118, 9, 3), '#ffb23c', 6))
            d.add(blob(cloud_circles(c, c + 2, 86, 8, 4), '#ffe38a', 0))
            for k in range(8):
                a = math.radians(k * 45 + 20)
                d.add(circle(c + 136 * math.cos(a), c + 136 * math.sin(a), 9, fill='#ffc93c', stroke=OL, sw=4))
        else:
            d.add(blob(cloud_circles(c, c, 124, 9, 5), '#b8aec6', 6))
            d.add(blob(cloud_circles(c - 10, c - 14, 76, 7, 6), '#e4dcec', 0))
            for k in range(6):
                a = math.radians(k * 60)
                d.add(circle(c + 140 * math.cos(a), c + 140 * math.sin(a), 7, fill='#e4dcec', stroke=OL, sw=3.5))
        write(f'explosion_{i}', d, g, 1.2, 1.2, 'pivot centre; burst frame')
    d = Doc(128, 128)
    d.add(blob([(44, 76, 26), (76, 70, 30), (98, 86, 18), (60, 92, 22), (28, 94, 14)], '#efe3cf', 4.5))
    d.add(ellipse(64, 66, 16, 8, fill='#ffffff', op=0.6))
    write('dust_puff', d, g, 0.5, 0.5, 'pivot centre; tinted and faded by code')
    d = Doc(154, 154)
    d.add(blob(cloud_circles(77, 80, 64, 7, 9), '#c9c2d6', 5))
    d.add(blob(cloud_circles(70, 72, 38, 5, 10), '#ece8f2', 0))
    write('smoke_puff', d, g, 0.6, 0.6, 'pivot centre')
    d = Doc(204.8, 204.8)
    for k in range(12):
        a = math.radians(k * 30)
        d.add(path(f'M{fmt(102.4 + 56 * math.cos(a))} {fmt(102.4 + 56 * math.sin(a))} L{fmt(102.4 + 96 * math.cos(a))} {fmt(102.4 + 96 * math.sin(a))}',
                   stroke='#fff6b0', sw=8 if k % 2 else 5))
    d.add(path(rounded_star_d(102.4, 104, 56, 26), fill='#ffe14a', stroke=OL, sw=5))
    d.add(path(rounded_star_d(96, 96, 22, 10), fill='#fff6b0'))
    write('star_burst', d, g, 0.8, 0.8, 'pivot centre')
    d = Doc(384, 256)
    import random
    rnd = random.Random(7)
    for k in range(9):
        y = 20 + k * 27
        x0 = rnd.uniform(0, 140); L = rnd.uniform(120, 240)
        d.add(path(f'M{fmt(x0)} {y} L{fmt(x0 + L)} {y}', stroke='#ffffff', sw=rnd.choice((4, 6, 8)), op=rnd.uniform(0.45, 0.85)))
    write('speed_lines', d, g, 1.5, 1.0, 'pivot centre; streaks trailing to the left')
    d = Doc(512, 512)
    f = d.rad([(0, '#ff8fd2', 0), (0.7, '#ff8fd2', 0.08), (0.9, '#ff5fb8', 0.45), (0.96, '#ffffff', 0.7), (1, '#ff5fb8', 0)])
    d.add(circle(256, 256, 254, fill=f))
    d.add(circle(256, 256, 238, stroke='#ffffff', sw=6, op=0.5, extra=' stroke-dasharray="40 28"'))
    write('magnet_field', d, g, 2, 2, 'pivot centre; translucent pull ring')

def build():
    build_pets(); build_sweets(); build_powerups(); build_letters(); build_effects()
