"""Menu and HUD art: panels, buttons, icons, tokens, chests, medals, cards, portraits, logo."""
import math
from lib import *
from font import glyph_strokes
from pickups import strokes_svg, cat_head, robot, coin, icon_bolt, smooth_pts, cat_sit
import heroine

G = 'ui'
WHITE = '#ffffff'

def ui(name, w, h, note, group=G):
    d = Doc(w, h)
    return d, (lambda: write(name, d, group, None, None, note))

# ---------------------------------------------------------------- panels and buttons
def panels():
    d, done = ui('panel', 512, 512, 'stretchable panel, light cream interior')
    d.add(rect(6, 10, 500, 498, 48, fill=OL, op=0.3))
    d.add(rect(6, 6, 500, 496, 48, fill='#ffd98a', stroke=OL, sw=8))
    d.add(rect(22, 22, 468, 464, 36, fill='#fff7e6'))
    d.add(rect(22, 22, 468, 464, 36, stroke='#f0d8a8', sw=4))
    done()
    d, done = ui('panel_dark', 512, 512, 'stretchable panel, dark interior')
    d.add(rect(6, 10, 500, 498, 48, fill=OL, op=0.35))
    d.add(rect(6, 6, 500, 496, 48, fill='#7a5cc0', stroke=OL, sw=8))
    d.add(rect(22, 22, 468, 464, 36, fill='#3b2d5e'))
    d.add(rect(22, 22, 468, 464, 36, stroke='#5a4690', sw=4))
    done()
    for name, c in (('green', '#5ccf3e'), ('blue', '#3fa7f0'), ('orange', '#ff9a2e'), ('red', '#f0484f'), ('grey', '#a9a4b8')):
        d, done = ui(f'button_{name}', 512, 160, 'stretchable button face; label drawn on top')
        d.add(rect(6, 14, 500, 140, 56, fill=darken(c, 0.35), stroke=OL, sw=7))
        d.add(rect(6, 6, 500, 136, 56, fill=c, stroke=OL, sw=7))
        d.add(rect(26, 18, 460, 52, 26, fill=lighten(c, 0.35), op=0.9))
        d.add(rect(40, 24, 90, 18, 9, fill=WHITE, op=0.6))
        done()
    d, done = ui('button_round', 160, 160, 'round button face; icon drawn on top')
    c = '#ffc93c'
    d.add(circle(80, 86, 72, fill=darken(c, 0.35), stroke=OL, sw=6))
    d.add(circle(80, 78, 72, fill=c, stroke=OL, sw=6))
    d.add(ellipse(80, 52, 50, 30, fill=lighten(c, 0.4), op=0.9))
    d.add(ellipse(58, 42, 14, 8, fill=WHITE, op=0.7))
    done()

# ---------------------------------------------------------------- icons (128 x 128, white glyphs with a dark outline)
def glyph(d, shapes_d, fill=WHITE, sw=7):
    d.add(path(shapes_d, fill=OL, stroke=OL, sw=sw * 2.2, extra=' transform="translate(0 4)" opacity="0.3"'))
    d.add(path(shapes_d, fill=fill, stroke=OL, sw=sw))

def gear_d(cx, cy, r1, r2, n=8):
    pts = []
    for k in range(n * 4):
        a = 2 * math.pi * k / (n * 4)
        r = r1 if (k % 4) in (0, 1) else r2
        pts.append((cx + r * math.cos(a + math.pi / (n * 4)), cy + r * math.sin(a + math.pi / (n * 4))))
    return pts_d(pts)

def arc_d(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f'M{fmt(x0)} {fmt(y0)} A{fmt(r)} {fmt(r)} 0 {large} 1 {fmt(x1)} {fmt(y1)}'

def stroke_icon(d, dd, w=16, col=WHITE):
    d.add(path(dd, stroke=OL, sw=w + 14, extra=' transform="translate(0 4)" opacity="0.3"'))
    d.add(path(dd, stroke=OL, sw=w + 12))
    d.add(path(dd, stroke=col, sw=w))

def speaker(d):
    glyph(d, 'M18 50 L38 50 L62 28 L62 100 L38 78 L18 78 Z')

def note(d):
    glyph(d, 'M44 30 L98 18 L98 84 A14 11 0 1 1 86 74 L86 42 L56 49 L56 94 A14 11 0 1 1 44 84 Z')

def star_icon(d, full):
    s = rounded_star_d(64, 68, 56, 26)
    if full:
        f = d.lin([(0, '#fff1a0'), (0.5, '#ffc93c'), (1, '#f08a12')])
        d.add(path(s, fill=OL, op=0.3, extra=' transform="translate(0 4)"'))
        d.add(path(s, fill=f, stroke=OL, sw=6))
        d.add(path('M44 52 Q50 38 60 34', stroke=WHITE, sw=6, op=0.7))
    else:
        d.add(path(s, fill='#4a3d62', stroke=OL, sw=6, op=0.95))
        d.add(path(rounded_star_d(64, 70, 40, 18), fill='#3a2f50'))

def icons():
    def ic(name, fn, note='icon, white glyph with dark outline'):
        d, done = ui(f'icon_{name}', 128, 128, note)
        fn(d)
        done()
    ic('pause', lambda d: glyph(d, 'M30 20 L54 20 L54 108 L30 108 Z M74 20 L98 20 L98 108 L74 108 Z'))
    ic('play', lambda d: glyph(d, 'M36 18 L108 64 L36 110 Z'))
    ic('settings', lambda d: (glyph(d, gear_d(64, 64, 56, 40, 8)), d.add(circle(64, 64, 17, fill='#7a5cc0', stroke=OL, sw=7))))
    ic('back', lambda d: glyph(d, 'M12 64 L58 20 L58 44 L112 44 L112 84 L58 84 L58 108 Z'))
    ic('close', lambda d: stroke_icon(d, 'M30 30 L98 98 M98 30 L30 98', 20))
    ic('home', lambda d: glyph(d, 'M64 12 L118 60 L102 60 L102 112 L76 112 L76 80 L52 80 L52 112 L26 112 L26 60 L10 60 Z'))
    def retry(d):
        stroke_icon(d, arc_d(64, 66, 38, -60, 220), 16)
        glyph(d, 'M78 6 L110 40 L66 48 Z')
    ic('retry', retry)
    ic('music_on', note)
    def music_off(d):
        note(d)
        stroke_icon(d, 'M18 18 L110 110', 12, '#f0484f')
    ic('music_off', music_off)
    def sound_on(d):
        speaker(d)
        stroke_icon(d, arc_d(62, 64, 26, -45, 45), 9)
        stroke_icon(d, arc_d(62, 64, 46, -45, 45), 9)
    ic('sound_on', sound_on)
    def sound_off(d):
        speaker(d)
        stroke_icon(d, 'M80 46 L112 82 M112 46 L80 82', 10, '#f0484f')
    ic('sound_off', sound_off)
    def lock(d):
        stroke_icon(d, 'M40 60 L40 44 A24 24 0 0 1 88 44 L88 60', 12, '#c9d3e0')
        f = d.lin([(0, '#ffe07a'), (1, '#f0a012')])
        d.add(rect(22, 56, 84, 62, 14, fill=OL, op=0.3, extra=' transform="translate(0 4)"'))
        d.add(rect(22, 56, 84, 62, 14, fill=f, stroke=OL, sw=7))
        d.add(circle(64, 80, 9, fill=OL))
        d.add(path('M64 84 L64 100', stroke=OL, sw=8))
    ic('lock', lock, 'padlock (gold)')
    ic('check', lambda d: stroke_icon(d, 'M22 66 L52 96 L108 32', 20, '#6fe04a'), 'green tick')
    def info(d):
        d.add(circle(64, 68, 56, fill=OL, op=0.3))
        d.add(circle(64, 64, 56, fill='#3fa7f0', stroke=OL, sw=7))
        d.add(circle(64, 36, 10, fill=WHITE, stroke=OL, sw=4))
        d.add(rect(54, 54, 20, 48, 8, fill=WHITE, stroke=OL, sw=4))
    ic('info', info, 'blue info badge')
    ic('star_empty', lambda d: star_icon(d, False), 'star not yet earned')
    ic('star_full', lambda d: star_icon(d, True), 'gold star')
    def coin_ic(d):
        sub = Doc(128, 128)
        coin(d, 128, '#ffc93c', '#d38a12', '#fff6b0')
    ic('coin', coin_ic, 'gold coin')
    def energy(d):
        d.add(circle(64, 64, 58, fill='#5ccf3e', stroke=OL, sw=6))
        icon_bolt(d, 64, 64, 44, '#ffe14a')
    ic('energy', energy, 'energy bolt badge')
    def trophy(d):
        f = d.lin([(0, '#fff1a0'), (0.5, '#ffc93c'), (1, '#e07a12')], 0, 0, 1, 0)
        stroke_icon(d, 'M30 32 Q8 34 14 54 Q20 70 40 70 M98 32 Q120 34 114 54 Q108 70 88 70', 9, '#ffc93c')
        d.add(path('M28 16 L100 16 L98 50 Q94 86 64 88 Q34 86 30 50 Z', fill=f, stroke=OL, sw=7))
        d.add(rect(54, 86, 20, 14, fill='#e0a012', stroke=OL, sw=5))
        d.add(rect(34, 98, 60, 20, 6, fill='#8a4a2a', stroke=OL, sw=6))
        d.add(path(rounded_star_d(64, 46, 16, 7), fill='#fff6b0', stroke=OL, sw=3))
        d.add(path('M40 26 L42 50', stroke=WHITE, sw=6, op=0.7))
    ic('trophy', trophy, 'gold trophy')
    def mission(d):
        d.add(rect(20, 16, 88, 106, 12, fill='#c98b4a', stroke=OL, sw=7))
        d.add(rect(30, 30, 68, 84, 6, fill='#fff7e6', stroke=OL, sw=4))
        d.add(rect(44, 8, 40, 22, 8, fill='#a9a4b8', stroke=OL, sw=5))
        for k in range(3):
            y = 50 + k * 22
            d.add(path(f'M38 {y} L44 {y + 6} L54 {y - 6}', stroke='#5ccf3e', sw=5))
            d.add(path(f'M62 {y} L88 {y}', stroke='#8a7d9c', sw=6))
    ic('mission', mission, 'clipboard of missions')
    def video(d):
        d.add(rect(10, 28, 84, 72, 16, fill='#f0484f', stroke=OL, sw=7))
        d.add(path('M94 52 L118 36 L118 92 L94 76 Z', fill='#f0484f', stroke=OL, sw=7))
        d.add(path('M40 46 L68 64 L40 82 Z', fill=WHITE, stroke=OL, sw=4))
        d.add(circle(100, 24, 18, fill='#ffc93c', stroke=OL, sw=5))
        d.add(path('M100 14 L100 34 M90 24 L110 24', stroke=OL, sw=5))
    ic('video', video, 'watch-a-video badge (rewarded advert)')
    ic('jump_arrow', lambda d: glyph(d, 'M64 8 L116 64 L84 64 L84 118 L44 118 L44 64 L12 64 Z'), 'big up arrow for the jump button')
    ic('slide_arrow', lambda d: (glyph(d, 'M12 24 L44 24 L44 76 L84 76 L84 50 L120 92 L84 124 L84 104 L12 104 Z')), 'down-and-forward arrow for the slide button')

# ---------------------------------------------------------------- characters in small frames
def draw_cranky_head(d, who='cranky'):
    pose = dict(near_leg=(0, 0), far_leg=(0, 0), near_arm=(20, 40), far_arm=(-20, -40), lean=0, hip=(128, 182),
                expr='grumpy' if who == 'cranky' else 'determined', wave=4, cape_ang=0)
    heroine.nanu(d, who, pose)

def framed_character(d, kind, cx, cy, scale, center=(128, 100)):
    d.open_g(f'translate({fmt(cx)} {fmt(cy)}) scale({fmt(scale)}) translate({-center[0]} {-center[1]})')
    if kind in ('cranky', 'wonder'):
        draw_cranky_head(d, kind)
    elif kind in ('cranky_head', 'wonder_head'):
        who = kind.split('_')[0]
        c = heroine.COSTUMES[who]
        if who == 'wonder':
            d.add(path('M96 150 Q128 128 160 150 L170 190 L86 190 Z', fill=c['cape'], stroke=OL, sw=5))
        heroine.hair_back(d, (128, 100))
        heroine.face(d, (128, 100), 'grumpy' if who == 'cranky' else 'determined', c, False, who == 'wonder')
    elif kind == 'cat':
        cat_head(d, 128, 100, False)
    elif kind == 'robot':
        d.open_g('translate(48 36)')
        robot(d, 0, 0.6)
        d.close_g()
    d.close_g()

def tokens():
    for name, kind, c, center, sc in (('cranky_nanu', 'cranky_head', '#5ccf3e', (122, 96), 0.62), ('black_cat', 'cat', '#b07cff', (128, 96), 1.05),
                                      ('wonder_nanu', 'wonder_head', '#3fa7f0', (122, 96), 0.62), ('duzo_raz', 'robot', '#ff9a2e', (128, 106), 0.85)):
        d, done = ui(f'token_{name}', 160, 160, 'upgrade token of the character or pet')
        d.add(circle(80, 84, 74, fill=OL, op=0.3))
        ring = d.lin([(0, '#fff3b0'), (1, '#e0a012')])
        d.add(circle(80, 80, 74, fill=ring, stroke=OL, sw=6))
        f = d.rad([(0, lighten(c, 0.5)), (1, c)], 0.4, 0.35, 0.7)
        d.add(circle(80, 80, 58, fill=f, stroke=OL, sw=5))
        framed_character(d, kind, 80, 84, sc, center)
        d.add(circle(80, 80, 58, stroke=OL, sw=5))
        d.add(path(arc_d(80, 80, 66, 200, 260), stroke=WHITE, sw=6, op=0.7))
        done()

def portraits():
    for name, kind, sc, center, bg in (('cranky_nanu', 'cranky', 1.32, (122, 118), '#bfeaa8'), ('wonder_nanu', 'wonder', 1.32, (122, 118), '#b8d8ff'),
                                       ('cranky_cat', 'cat', 2.4, (128, 96), '#e0cffc'), ('duzo_raz', 'robot', 1.9, (128, 110), '#ffe0b8')):
        d, done = ui(f'portrait_{name}', 256, 256, 'menu portrait, transparent around the figure')
        f = d.rad([(0, '#ffffff', 0.9), (0.6, bg, 0.8), (1, bg, 0)])
        d.add(circle(128, 128, 126, fill=f))
        if kind == 'cat':
            d.open_g('translate(128 140) scale(1.55) translate(-90 -112)')
            cat_sit(d, 8, False)
            d.close_g()
        else:
            # The whole head, hair included, stays inside the square.
            framed_character(d, kind, 128, 142 if kind in ('cranky', 'wonder') else 134, sc, center)
        done()

# ---------------------------------------------------------------- chests, medals, cards
def chest(d, body, band, lidc, gem=None, scale=1.0):
    d.open_g(f'translate(128 140) scale({fmt(scale)}) translate(-128 -140)')
    d.add(ellipse(128, 226, 100, 16, fill=OL, op=0.25))
    d.add(rect(32, 112, 192, 108, 14, fill=body, stroke=OL, sw=7))
    d.add(path('M32 118 Q32 48 128 44 Q224 48 224 118 Z', fill=lidc, stroke=OL, sw=7))
    for x in (64, 176):
        d.add(rect(x - 12, 50, 24, 170, 4, fill=band, stroke=OL, sw=5))
    d.add(rect(28, 106, 200, 22, 8, fill=band, stroke=OL, sw=6))
    d.add(rect(108, 112, 40, 50, 10, fill='#ffc93c', stroke=OL, sw=6))
    d.add(circle(128, 132, 7, fill=OL))
    d.add(path('M46 96 Q52 62 96 56', stroke=WHITE, sw=8, op=0.45))
    if gem:
        d.add(path('M128 60 L146 78 L128 98 L110 78 Z', fill=gem, stroke=OL, sw=5))
        d.add(path('M120 74 L128 66', stroke=WHITE, sw=4))
    d.close_g()

def chests():
    d, done = ui('chest_basic', 256, 256, 'reward chest, wooden'); chest(d, '#b8733a', '#8a8fa3', '#cf8a48'); done()
    d, done = ui('chest_small', 256, 256, 'reward chest, small and blue'); chest(d, '#3f86d8', '#c9d3e0', '#5aa2f0', None, 0.82); done()
    d, done = ui('chest_great', 256, 256, 'reward chest, great: purple and gold with a gem')
    chest(d, '#7a4cc0', '#ffc93c', '#9460e0', '#5ff0ff')
    for x, y, r in ((36, 40, 16), (222, 60, 12), (200, 24, 9)):
        d.add(path(rounded_star_d(x, y, r, r * 0.35, 4), fill='#fff6b0', stroke=OL, sw=3))
    done()

def medals():
    specs = [('iron', '#8e8e99', '#5e5e6a', '#c8c8d0', '#5a5a66'), ('bronze', '#d98a4a', '#9c5424', '#ffc89a', '#c0583f'),
             ('silver', '#c9d3e0', '#7d8aa3', '#ffffff', '#3fa7f0'), ('gold', '#ffc93c', '#d38a12', '#fff6b0', '#f0484f'),
             ('diamond', '#7ff0ff', '#2fa8d8', '#ffffff', '#b07cff')]
    for name, c, cd, hi, ribbon in specs:
        d, done = ui(f'medal_{name}', 256, 256, 'goal medal')
        for s in (-1, 1):
            d.add(path(f'M{128 + s * 10} 20 L{128 + s * 60} 20 L{128 + s * 40} 130 L{128 + s * 4} 130 Z', fill=ribbon if s < 0 else darken(ribbon, 0.2), stroke=OL, sw=6))
        d.add(circle(128, 160, 86, fill=OL, op=0.25))
        f = d.rad([(0, hi), (0.6, c), (1, cd)], 0.38, 0.3, 0.75)
        if name == 'diamond':
            pts = [(128 + 84 * math.cos(math.radians(a)), 156 + 84 * math.sin(math.radians(a))) for a in range(-90, 270, 45)]
            d.add(poly(pts, fill=f, stroke=OL, sw=7))
            d.add(poly([(128, 96), (172, 140), (128, 214), (84, 140)], fill=lighten(c, 0.4), stroke=cd, sw=4))
            d.add(path('M84 140 L172 140 M128 96 L128 214', stroke=cd, sw=3))
        else:
            d.add(circle(128, 156, 84, fill=f, stroke=OL, sw=7))
            d.add(circle(128, 156, 62, stroke=cd, sw=6))
            d.add(path(rounded_star_d(128, 160, 44, 20), fill=lighten(c, 0.3), stroke=cd, sw=5))
        d.add(path('M72 118 Q86 92 118 84', stroke=WHITE, sw=9, op=0.6))
        done()

def cards():
    for name, c, cd, gem in (('common', '#9aa7bd', '#5f6b82', '#c9d3e0'), ('rare', '#3fa7f0', '#1f5fb0', '#7ff0ff'), ('epic', '#a45ef0', '#5a2a9a', '#ffc93c')):
        d, done = ui(f'card_{name}', 300, 420, 'character card background')
        d.add(rect(6, 12, 288, 402, 30, fill=OL, op=0.3))
        d.add(rect(6, 6, 288, 402, 30, fill=cd, stroke=OL, sw=8))
        f = d.rad([(0, lighten(c, 0.55)), (0.55, c), (1, cd)], 0.5, 0.38, 0.7)
        d.add(rect(22, 22, 256, 370, 20, fill=f))
        # Rays short enough to stay inside the card's window (no clip paths in our SVGs).
        for k in range(12):
            a = math.radians(k * 30)
            d.add(path(f'M150 160 L{fmt(150 + 125 * math.cos(a - 0.08))} {fmt(160 + 125 * math.sin(a - 0.08))} L{fmt(150 + 125 * math.cos(a + 0.08))} {fmt(160 + 125 * math.sin(a + 0.08))} Z',
                       fill=WHITE, op=0.08))
        d.add(rect(6, 6, 288, 402, 30, stroke=OL, sw=8))
        d.add(rect(22, 22, 256, 370, 20, stroke=lighten(c, 0.4), sw=4))
        d.add(rect(22, 300, 256, 92, 20, fill=cd, op=0.55))
        d.add(path('M150 4 L172 26 L150 48 L128 26 Z', fill=gem, stroke=OL, sw=5))
        done()

# ---------------------------------------------------------------- logo
def logo():
    d, done = ui('logo', 1024, 400, "the game's title lettering")
    cols = ['#ff5a5a', '#ff9a2e', '#ffc93c', '#5ccf3e', '#3fa7f0', '#b07cff']
    def word(text, x0, y0, s, sw, spacing, colour_fn, tilt):
        x = x0
        placed = []
        for i, ch in enumerate(text):
            if ch == ' ':
                x += 6 * s
                continue
            placed.append((ch, x, y0 + (4 if i % 2 else -4), i))
            x += 10 * s + spacing
        return placed, x - spacing
    def draw(placed, s, sw, colour_fn, tilt, shadow=8):
        groups = []
        for ch, x, y, i in placed:
            a = tilt * (1 if i % 2 else -1)
            st = glyph_strokes(ch, x, y, s)
            cx, cy = x + 5 * s, y + 7 * s
            groups.append((st, a, cx, cy, colour_fn(i)))
        for st, a, cx, cy, col in groups:   # shadow and outline first, so letters never cut each other's outline
            d.open_g(f'rotate({a} {fmt(cx)} {fmt(cy)})')
            for p_ in st:
                pts = ' '.join(f'{fmt(px)},{fmt(py + shadow)}' for px, py in p_)
                d.add(f'<polyline points="{pts}" fill="none" stroke="{OL}" stroke-width="{sw + 26}" stroke-linecap="round" stroke-linejoin="round" opacity="0.35"/>')
            d.close_g()
        for st, a, cx, cy, col in groups:
            d.open_g(f'rotate({a} {fmt(cx)} {fmt(cy)})')
            d.add(strokes_svg(st, sw, WHITE, 13).split('<polyline', 2)[0])
            for p_ in st:
                pts = ' '.join(f'{fmt(px)},{fmt(py)}' for px, py in p_)
                d.add(f'<polyline points="{pts}" fill="none" stroke="{OL}" stroke-width="{sw + 22}" stroke-linecap="round" stroke-linejoin="round"/>')
            d.close_g()
        for st, a, cx, cy, col in groups:
            d.open_g(f'rotate({a} {fmt(cx)} {fmt(cy)})')
            for p_ in st:
                pts = ' '.join(f'{fmt(px)},{fmt(py)}' for px, py in p_)
                d.add(f'<polyline points="{pts}" fill="none" stroke="{darken(col, 0.25)}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"/>')
                pts2 = ' '.join(f'{fmt(px - 2)},{fmt(py - 3)}' for px, py in p_)
                d.add(f'<polyline points="{pts2}" fill="none" stroke="{col}" stroke-width="{sw * 0.72}" stroke-linecap="round" stroke-linejoin="round"/>')
                pts3 = ' '.join(f'{fmt(px - sw * 0.16)},{fmt(py - sw * 0.2)}' for px, py in p_)
                d.add(f'<polyline points="{pts3}" fill="none" stroke="#ffffff" stroke-width="{sw * 0.2}" stroke-linecap="round" stroke-linejoin="round" opacity="0.55"/>')
            d.close_g()
    # banner behind FRENZY
    d.add(path('M110 250 L914 250 L960 300 L914 350 L110 350 L64 300 Z', fill=OL, op=0.3, extra=' transform="translate(0 8)"'))
    d.add(path('M110 250 L914 250 L960 300 L914 350 L110 350 L64 300 Z', fill='#f0484f', stroke=OL, sw=8))
    d.add(path('M120 262 L904 262', stroke='#ff8a8a', sw=8))
    s1 = 6.4
    placed, end = word('CRANKY NANU', 0, 40, s1, 24, 14, None, 4)
    off = (1024 - end) / 2
    placed = [(c, x + off, y, i) for c, x, y, i in placed]
    draw(placed, s1, 24, lambda i: '#ffc93c' if i < 6 else '#7fe05a', 4)
    s2 = 6.0
    placed, end = word('FRENZY', 0, 226, s2, 22, 26, None, 5)
    off = (1024 - end) / 2
    placed = [(c, x + off, y, i) for c, x, y, i in placed]
    draw(placed, s2, 22, lambda i: ['#ffffff', '#fff1a0'][i % 2], 6, 6)
    for x, y, r in ((52, 70, 30), (980, 60, 26), (940, 210, 16), (70, 220, 14)):
        d.add(path(rounded_star_d(x, y, r, r * 0.42), fill='#ffc93c', stroke=OL, sw=5))
    done()

# ---------------------------------------------------------------- small UI pieces
def misc():
    d, done = ui('hand_pointer', 200, 200, 'tutorial hand; fingertip at (70, 14)')
    sleeve = '#3fa7f0'
    d.add(path('M58 110 L58 16 Q58 4 70 4 Q82 4 82 16 L82 110 Z', fill=WHITE, stroke=OL, sw=7))
    d.add(path('M82 100 Q96 88 108 96 Q120 90 130 100 Q144 96 150 110 L152 150 Q150 176 124 186 L92 190 Q70 188 62 168 L40 128 Q34 114 46 108 Q54 106 58 112 L58 98 Z',
               fill=WHITE, stroke=OL, sw=7))
    d.add(path('M84 100 L84 124 M108 98 L108 126 M130 102 L130 128', stroke=OL, sw=5))
    d.add(path('M66 12 Q66 6 72 6', stroke='#c9d3e0', sw=4))
    d.add(path('M92 188 L124 186 L140 200 L80 200 Z', fill=sleeve, stroke=OL, sw=6))
    done()
    # The held hand: the same hand pressing down, with rings where the finger rests.
    d, done = ui('hand_hold', 200, 200, 'tutorial hand holding a button down; fingertip at (70, 30)')
    for r, op in ((40, 0.35), (26, 0.6)):
        d.add(circle(70, 30, r, stroke=WHITE, sw=6, op=op))
    d.add(path('M58 120 L58 34 Q58 22 70 22 Q82 22 82 34 L82 120 Z', fill=WHITE, stroke=OL, sw=7))
    d.add(path('M82 108 Q96 96 108 104 Q120 98 130 108 Q144 104 150 118 L152 156 Q150 180 124 188 L92 192 Q70 190 62 172 L40 134 Q34 120 46 114 Q54 112 58 118 L58 106 Z',
               fill=WHITE, stroke=OL, sw=7))
    d.add(path('M84 108 L84 130 M108 106 L108 132 M130 110 L130 134', stroke=OL, sw=5))
    d.add(path('M92 190 L124 188 L140 200 L80 200 Z', fill=sleeve, stroke=OL, sw=6))
    done()
    d, done = ui('button_shine', 400, 400, 'glow with rays behind a button the tutorial asks for; rotate it')
    glow = d.rad([(0, '#fffbd0', 0.95), (0.45, '#ffe14a', 0.7), (1, '#ffc93c', 0)])
    for k in range(12):
        a0 = math.radians(k * 30 - 6); a1 = math.radians(k * 30 + 6)
        d.add(path(f'M200 200 L{fmt(200 + 196 * math.cos(a0))} {fmt(200 + 196 * math.sin(a0))} '
                   f'L{fmt(200 + 196 * math.cos(a1))} {fmt(200 + 196 * math.sin(a1))} Z', fill='#fff1a0', op=0.55))
    d.add(circle(200, 200, 170, fill=glow))
    done()
    for name, c, icon in (('locked', '#a9a4b8', 'lock'), ('open', '#ff9a2e', None), ('done', '#5ccf3e', 'check')):
        d, done = ui(f'stage_node_{name}', 160, 160, 'stage map node; number label drawn on top')
        if name == 'open':
            d.add(circle(80, 80, 78, fill='#ffc93c', op=0.35))
        d.add(circle(80, 86, 64, fill=darken(c, 0.35), stroke=OL, sw=6))
        d.add(circle(80, 78, 64, fill=c, stroke=OL, sw=6))
        d.add(ellipse(80, 54, 44, 22, fill=lighten(c, 0.4), op=0.8))
        if icon == 'lock':
            # A padlock badge in the top corner leaves the middle to the stage's number.
            d.add(circle(126, 36, 26, fill=WHITE, stroke=OL, sw=5))
            d.add(path('M117 36 L117 30 A9 9 0 0 1 135 30 L135 36', stroke=OL, sw=11))
            d.add(path('M117 36 L117 30 A9 9 0 0 1 135 30 L135 36', stroke='#c9d3e0', sw=4))
            d.add(rect(110, 34, 32, 22, 5, fill='#ffc93c', stroke=OL, sw=4))
            d.add(circle(126, 44, 3.5, fill=OL))
        if icon == 'check':
            d.add(circle(128, 126, 24, fill=WHITE, stroke=OL, sw=5))
            d.add(path('M116 126 L125 135 L141 117', stroke='#3f9a2a', sw=7))
        done()
    # The passed node once more with the stars the stage earned on its bottom rim; the
    # tick moves to the top corner to leave the rim to them.
    c = '#5ccf3e'
    for stars in (1, 2, 3):
        d, done = ui(f'stage_node_done_{stars}', 160, 160,
                     f'stage map node, passed with {stars} star{"s" if stars > 1 else ""}; number label drawn on top')
        d.add(circle(80, 86, 64, fill=darken(c, 0.35), stroke=OL, sw=6))
        d.add(circle(80, 78, 64, fill=c, stroke=OL, sw=6))
        d.add(ellipse(80, 54, 44, 22, fill=lighten(c, 0.4), op=0.8))
        d.add(circle(128, 34, 20, fill=WHITE, stroke=OL, sw=5))
        d.add(path('M118 34 L125 41 L138 27', stroke='#3f9a2a', sw=6))
        gold = d.lin([(0, '#fff1a0'), (0.5, '#ffc93c'), (1, '#f08a12')])
        for k in range(stars):
            # Spread from the bottom of the rim, 38 degrees apart.
            a = math.radians(90 + (k - (stars - 1) / 2) * 38)
            x, y = 80 + 60 * math.cos(a), 80 + 60 * math.sin(a)
            st = rounded_star_d(x, y, 21, 10)
            d.add(path(st, fill=OL, op=0.3, extra=' transform="translate(0 3)"'))
            d.add(path(st, fill=gold, stroke=OL, sw=4))
        done()
    d, done = ui('map_trail_disc', 64, 64, 'plain white disc; the stage map stamps its trail with it, tinted')
    d.add(circle(32, 32, 31, fill=WHITE))
    done()
    d, done = ui('map_path_dot', 48, 48, 'dot of the stage map path')
    d.add(circle(24, 26, 16, fill=OL, op=0.3))
    d.add(circle(24, 24, 16, fill='#fff7e6', stroke=OL, sw=5))
    done()
    d, done = ui('progress_bar_bg', 512, 48, 'progress bar track')
    d.add(rect(4, 4, 504, 40, 20, fill='#3b2d5e', stroke=OL, sw=6))
    d.add(rect(14, 28, 484, 8, 4, fill='#2b1d3a', op=0.6))
    done()
    d, done = ui('progress_bar_fill', 512, 48, 'progress bar fill; stretched or cropped to the value')
    f = d.lin([(0, '#ffe14a'), (1, '#5ccf3e')], 0, 0, 1, 0)
    d.add(rect(4, 4, 504, 40, 20, fill=f, stroke=OL, sw=6))
    d.add(rect(18, 11, 476, 10, 5, fill=WHITE, op=0.55))
    done()
    d, done = ui('fade_white', 64, 64, 'plain white square for screen fades')
    d.add(rect(0, 0, 64, 64, fill=WHITE))
    done()
    d, done = ui('loading_spinner', 128, 128, 'loading spinner; rotate it')
    for k in range(8):
        a = math.radians(-90 + k * 45)
        d.add(circle(64 + 44 * math.cos(a), 64 + 44 * math.sin(a), 8 + k * 0.9, fill=WHITE, stroke=OL, sw=4, op=0.3 + k * 0.1))
    done()

def build():
    panels(); icons(); tokens(); portraits(); chests(); medals(); cards(); logo(); misc()
