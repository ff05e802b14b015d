"""Cranky Nanu and Wonder Nanu: one articulated rig, posed per frame."""
import math
from lib import *

SKIN = '#ffd3b4'; SKIN_D = '#f0a987'; CHEEK = '#ff8c8c'
HAIR = '#f4f0fb'; HAIR_D = '#cbc1e4'

COSTUMES = {
    'cranky': dict(top='#46b36b', top_d='#2f8a52', skirt='#f2604f', skirt_d='#c4423a', hem='#ffd166',
                   leg=SKIN, sock='#ffffff', sock_band='#f2604f', shoe='#6a3f8f', sole='#fff4e0',
                   sleeve='#46b36b', sleeve_d='#2f8a52', glasses='#7b3f98'),
    'wonder': dict(top='#3d4bb8', top_d='#2a3386', skirt='#3d4bb8', skirt_d='#2a3386', hem='#ffc93c',
                   leg='#3d4bb8', sock='#e8364f', sock_band='#ffc93c', shoe='#e8364f', sole='#ffc93c',
                   sleeve='#3d4bb8', sleeve_d='#2a3386', glasses=None, cape='#e02f4d', cape_d='#9e1b3a',
                   mask='#2b1d3a'),
}

def vec(L, a):
    r = math.radians(a)
    return (L * math.sin(r), L * math.cos(r))

def add(p, v): return (p[0] + v[0], p[1] + v[1])

THIGH, SHIN, UARM, FARM, TORSO, NECK2HEAD, HEAD_R = 33, 33, 25, 23, 50, 40, 44
LEG_W, ARM_W = 17, 12

def leg_pts(hip, th, sh):
    knee = add(hip, vec(THIGH, th))
    foot = add(knee, vec(SHIN, sh))
    return hip, knee, foot

def shoe(doc, foot, sh, c):
    # the shoe points forward, perpendicular to the shin
    ang = -sh  # rotate so that it stays at the shin's angle
    fx, fy = foot
    doc.add(f'<g transform="translate({fmt(fx)} {fmt(fy)}) rotate({fmt(float(ang))})">'
            + path('M-9 -6 Q-10 8 0 9 L15 9 Q22 9 20 1 Q18 -6 8 -8 Z', fill=c['shoe'], stroke=OL, sw=4.5)
            + path('M-9 5 L20 5', stroke=c['sole'], sw=3.5) + '</g>')

def draw_leg(doc, hip, th, sh, c, far):
    h, k, f = leg_pts(hip, th, sh)
    legc = darken(c['leg'], 0.18) if far else c['leg']
    doc.add(limb([h, k, f], LEG_W, legc, 4.5))
    # sock on the lower shin
    s0 = add(k, vec(SHIN * 0.45, sh))
    sockc = darken(c['sock'], 0.15) if far else c['sock']
    doc.add(f'<polyline points="{fmt(s0[0])},{fmt(s0[1])} {fmt(f[0])},{fmt(f[1])}" fill="none" stroke="{sockc}" stroke-width="{LEG_W}" stroke-linecap="round"/>')
    band = add(k, vec(SHIN * 0.5, sh))
    band2 = add(k, vec(SHIN * 0.62, sh))
    doc.add(f'<polyline points="{fmt(band[0])},{fmt(band[1])} {fmt(band2[0])},{fmt(band2[1])}" fill="none" stroke="{c["sock_band"]}" stroke-width="{LEG_W}" stroke-linecap="butt"/>')
    shoe(doc, f, sh, c)

def draw_arm(doc, sho, ua, fa, c, far, fist=False):
    el = add(sho, vec(UARM, ua))
    hand = add(el, vec(FARM, fa))
    col = c['sleeve_d'] if far else c['sleeve']
    doc.add(limb([sho, el, hand], ARM_W, col, 4.5))
    doc.add(circle(hand[0], hand[1], 8.5 if fist else 8, fill=darken(SKIN, 0.08) if far else SKIN, stroke=OL, sw=4.5))
    # cuff
    cu = add(el, vec(FARM * 0.7, fa))
    doc.add(circle(cu[0], cu[1], 6.5, fill=c['hem']))

def hair_back(doc, hc, wild=1.0, frenzy=False, flutter=0):
    x, y = hc
    puffs = [(-30, -26, 27), (-4, -40, 26), (22, -38, 22), (-44, -2, 23), (-42, 24, 18), (-22, 36, 14),
             (38, -24, 16), (-56, -30, 14), (8, -62, 12), (-30, -56, 14)]
    circles = []
    for dx, dy, r in puffs:
        s = wild
        circles.append((x + dx * s + (flutter if dx < 0 else 0), y + dy * s - (flutter * 0.5 if dy < -20 else 0), r * (0.9 + 0.1 * s)))
    col = HAIR
    doc.add(blob(circles, col, 5))
    # soft shading puffs give the hair volume
    for cx, cy, r in circles[3:6]:
        doc.add(circle(cx + 2, cy + 4, r * 0.7, fill=HAIR_D, op=0.6))
    # wild loose curls
    curls = [(-62, -8, -78, -18), (-12, -68, -20, -80), (30, -58, 44, -72), (-60, 30, -76, 38)]
    if frenzy:
        curls += [(-70, -40, -90, -52), (48, -40, 64, -56), (10, -76, 14, -96)]
    for x1, y1, x2, y2 in curls:
        d = f'M{fmt(x + x1 * wild)} {fmt(y + y1 * wild)} q{fmt((x2 - x1) * 0.2 + 8)} {fmt((y2 - y1) * 0.5)} {fmt(x2 - x1)} {fmt(y2 - y1)}'
        doc.add(path(d, stroke=OL, sw=10) + path(d, stroke=col, sw=4.5))

def face(doc, hc, expr, c, frenzy=False, mask=False):
    x, y = hc
    skin = '#ffb9a0' if frenzy else SKIN
    doc.add(circle(x, y, HEAD_R, fill=skin, stroke=OL, sw=5))
    # ear on the back side
    doc.add(ellipse(x - 30, y + 8, 8, 11, fill=SKIN_D, stroke=OL, sw=4))
    # fringe of wild hair over the forehead
    doc.add(blob([(x - 20, y - 34, 16), (x + 2, y - 40, 15), (x + 22, y - 34, 12), (x - 36, y - 18, 12)], HAIR, 4.5))
    ex1, ex2, ey = x + 4, x + 28, y + 2
    cheek_op = 0.75 if frenzy else 0.5
    doc.add(ellipse(x - 3, y + 20, 8, 5.5, fill=CHEEK, op=cheek_op))
    doc.add(ellipse(x + 31, y + 21, 5, 4, fill=CHEEK, op=cheek_op))
    if mask:
        doc.add(path(f'M{x - 14} {y - 6} Q{x + 16} {y - 16} {x + 44} {y - 8} L{x + 44} {y + 10} Q{x + 16} {y + 16} {x - 14} {y + 10} Z',
                     fill=c['mask'], stroke=OL, sw=3))
        doc.add(path(f'M{x - 14} {y + 2} L{x - 34} {y - 6} L{x - 30} {y + 8} Z', fill=c['mask'], stroke=OL, sw=3))
    # eyes
    if expr in ('dead',):
        for ex in (ex1, ex2):
            doc.add(path(f'M{ex - 6} {ey - 6} L{ex + 6} {ey + 6} M{ex + 6} {ey - 6} L{ex - 6} {ey + 6}', stroke=OL, sw=4.5))
    elif expr == 'dizzy':
        for ex in (ex1, ex2):
            doc.add(path(f'M{ex} {ey} m-1 0 a3 3 0 1 1 4 1 a6 6 0 1 1 -9 -3', stroke=OL, sw=3.5))
    else:
        white = '#ffffff' if mask else None
        for ex in (ex1, ex2):
            if white:
                doc.add(ellipse(ex + 1, ey, 8, 6.5, fill='#ffffff'))
            doc.add(ellipse(ex + 2, ey + 1, 4.6, 6, fill=OL))
            doc.add(circle(ex + 3.5, ey - 1.5, 1.8, fill='#ffffff'))
    # glasses
    if c.get('glasses') and expr != 'dead':
        for ex in (ex1, ex2):
            doc.add(circle(ex + 1, ey + 1, 11, fill='#ffffff', op=0.25))
            doc.add(circle(ex + 1, ey + 1, 11, stroke=c['glasses'], sw=3.5))
        doc.add(path(f'M{ex1 + 12} {ey} Q{(ex1 + ex2) / 2 + 1} {ey - 4} {ex2 - 10} {ey}', stroke=c['glasses'], sw=3))
        doc.add(path(f'M{ex1 - 10} {ey} L{x - 24} {ey - 2}', stroke=c['glasses'], sw=3))
    # brows: the grump lives here
    if expr in ('grumpy', 'determined'):
        doc.add(path(f'M{ex1 - 9} {ey - 17} L{ex1 + 8} {ey - 11}', stroke=OL, sw=5.5))
        doc.add(path(f'M{ex2 - 7} {ey - 11} L{ex2 + 9} {ey - 17}', stroke=OL, sw=5.5))
    elif expr == 'angry':
        doc.add(path(f'M{ex1 - 10} {ey - 20} L{ex1 + 9} {ey - 9}', stroke=OL, sw=7))
        doc.add(path(f'M{ex2 - 8} {ey - 9} L{ex2 + 10} {ey - 20}', stroke=OL, sw=7))
    elif expr in ('dizzy', 'shock'):
        doc.add(path(f'M{ex1 - 8} {ey - 16} Q{ex1} {ey - 22} {ex1 + 8} {ey - 17}', stroke=OL, sw=4))
        doc.add(path(f'M{ex2 - 8} {ey - 17} Q{ex2} {ey - 22} {ex2 + 8} {ey - 16}', stroke=OL, sw=4))
    # nose
    doc.add(ellipse(x + 19, y + 13, 5.5, 4.5, fill=SKIN_D, stroke=OL, sw=3))
    # mouth
    mx, my = x + 18, y + 27
    if expr == 'grumpy':
        doc.add(path(f'M{mx - 9} {my + 3} Q{mx} {my - 4} {mx + 9} {my + 3}', stroke=OL, sw=4))
    elif expr == 'determined':
        doc.add(path(f'M{mx - 8} {my + 1} L{mx + 8} {my - 1}', stroke=OL, sw=4))
    elif expr == 'angry':
        doc.add(path(f'M{mx - 11} {my + 4} Q{mx} {my - 8} {mx + 11} {my + 4} Z', fill='#ffffff', stroke=OL, sw=3.5))
        doc.add(path(f'M{mx - 6} {my - 1} L{mx - 6} {my + 4} M{mx} {my - 3} L{mx} {my + 4} M{mx + 6} {my - 1} L{mx + 6} {my + 4}', stroke=OL, sw=1.6))
    elif expr in ('shock', 'dizzy'):
        doc.add(ellipse(mx, my + 1, 6, 7, fill='#7a2a3a', stroke=OL, sw=3.5))
    elif expr == 'dead':
        doc.add(path(f'M{mx - 9} {my} Q{mx - 4} {my - 5} {mx} {my} Q{mx + 4} {my + 5} {mx + 9} {my}', stroke=OL, sw=3.5))
    elif expr == 'happy':
        doc.add(path(f'M{mx - 9} {my - 2} Q{mx} {my + 9} {mx + 9} {my - 2} Z', fill='#7a2a3a', stroke=OL, sw=3.5))

def torso(doc, hip, neck, c, lean, skirt_flare=0):
    # body drawn in a frame rotated by the lean, around the hip
    hx, hy = hip
    g = f'<g transform="rotate({fmt(float(lean))} {fmt(hx)} {fmt(hy)})">'
    top = path(f'M{hx - 22} {hy - 4} L{hx - 20} {hy - TORSO + 10} Q{hx - 19} {hy - TORSO - 3} {hx - 4} {hy - TORSO - 3} '
               f'L{hx + 6} {hy - TORSO - 3} Q{hx + 21} {hy - TORSO - 3} {hx + 21} {hy - TORSO + 12} L{hx + 23} {hy - 4} Z',
               fill=c['top'], stroke=OL, sw=5)
    f = skirt_flare
    skirt = path(f'M{hx - 22} {hy - 14} L{hx + 22} {hy - 14} L{hx + 34 + f} {hy + 16} Q{hx} {hy + 25} {hx - 34 - f} {hy + 16} Z',
                 fill=c['skirt'], stroke=OL, sw=5)
    hem = path(f'M{hx - 30 - f} {hy + 10} Q{hx} {hy + 18} {hx + 30 + f} {hy + 10}', stroke=c['hem'], sw=5)
    shade = path(f'M{hx - 18} {hy - 8} L{hx - 16} {hy - TORSO + 10} Q{hx - 14} {hy - TORSO + 2} {hx - 6} {hy - TORSO + 2} L{hx - 8} {hy - 8} Z',
                 fill=c['top_d'], op=0.6)
    if c is COSTUMES['wonder']:
        emblem = path(rounded_star_d(hx + 4, hy - TORSO * 0.58, 11, 5), fill='#ffc93c', stroke=OL, sw=3)
        belt = rect(hx - 22, hy - 17, 44, 7, 3, fill='#ffc93c', stroke=OL, sw=3)
    else:
        emblem = ''.join(circle(hx + 12, hy - TORSO + 14 + i * 11, 2.6, fill='#fff4d6', stroke=OL, sw=1.5) for i in range(3))
        belt = ''
    doc.add(g + skirt + hem + top + shade + emblem + belt + '</g>')

def cape(doc, neck, c, pose):
    # the cape flows behind; 'wave' shifts the hem between frames
    nx, ny = neck
    w = pose.get('wave', 0)
    L = pose.get('cape_len', 1.0)
    ang = pose.get('cape_ang', 0)
    g = f'<g transform="rotate({fmt(float(ang))} {fmt(nx)} {fmt(ny)})">'
    d = (f'M{nx + 8} {ny - 2} Q{nx - 20} {ny - 6} {nx - 40 * L} {ny + 30 * L + w} '
         f'Q{nx - 56 * L} {ny + 62 * L - w} {nx - 70 * L} {ny + 88 * L + w} '
         f'Q{nx - 48 * L} {ny + 80 * L} {nx - 36 * L} {ny + 94 * L - w} '
         f'Q{nx - 20 * L} {ny + 78 * L} {nx - 4} {ny + 86 * L + w * 0.5} '
         f'Q{nx + 4} {ny + 40} {nx + 8} {ny - 2} Z')
    doc.add(g + path(d, fill=c['cape'], stroke=OL, sw=5)
            + path(f'M{nx - 2} {ny + 6} Q{nx - 24} {ny + 30} {nx - 36 * L} {ny + 84 * L}', stroke=c['cape_d'], sw=6, op=0.7)
            + '</g>')
    doc.add(circle(nx + 2, ny + 2, 7, fill='#ffc93c', stroke=OL, sw=3))

def nanu(doc, who, pose, glow=None):
    c = COSTUMES[who]
    hip = pose['hip']
    lean = pose.get('lean', 8)
    neck = add(hip, vec(TORSO, 180 - lean))   # up the torso
    neck = (hip[0] + TORSO * math.sin(math.radians(lean)), hip[1] - TORSO * math.cos(math.radians(lean)))
    hl = pose.get('head_lean', lean * 0.5)
    hc = (neck[0] + NECK2HEAD * math.sin(math.radians(hl)), neck[1] - NECK2HEAD * math.cos(math.radians(hl)))
    sho_off = 9
    sho = (neck[0] - sho_off * math.sin(math.radians(lean)) , neck[1] + sho_off * math.cos(math.radians(lean)))
    if glow:
        doc.add(glow)
    if who == 'wonder':
        cape(doc, neck, c, pose)
    hr = pose.get('head_rot', 0)
    doc.open_g(f'rotate({hr} {fmt(hc[0])} {fmt(hc[1])})')
    hair_back(doc, hc, pose.get('wild', 1.0), pose.get('frenzy', False), pose.get('flutter', 0))
    doc.close_g()
    fa = pose['far_arm']; na = pose['near_arm']; fl = pose['far_leg']; nl = pose['near_leg']
    draw_arm(doc, (sho[0] - 3, sho[1]), fa[0], fa[1], c, True)
    draw_leg(doc, (hip[0] - 4, hip[1] - 4), fl[0], fl[1], c, True)
    torso(doc, hip, neck, c, lean, pose.get('flare', 0))
    draw_leg(doc, (hip[0] + 4, hip[1] - 2), nl[0], nl[1], c, False)
    doc.open_g(f'rotate({hr} {fmt(hc[0])} {fmt(hc[1])})')
    face(doc, hc, pose.get('expr', 'grumpy'), c, pose.get('frenzy', False), who == 'wonder')
    doc.close_g()
    draw_arm(doc, (sho[0] + 3, sho[1] + 1), na[0], na[1], c, False, pose.get('fist', False))
    return hc

def ground_hip(pose, ground=248):
    # place the hip so the lowest foot stands on the ground line
    drop = max(THIGH * math.cos(math.radians(pose[k][0])) + SHIN * math.cos(math.radians(pose[k][1]))
               for k in ('near_leg', 'far_leg'))
    return ground - drop - 9

RUN = [
    dict(near_leg=(42, 8), far_leg=(-32, -78), near_arm=(-42, 30), far_arm=(48, 120), lean=12, bob=0, flutter=4),
    dict(near_leg=(-4, -22), far_leg=(62, -10), near_arm=(-8, 60), far_arm=(10, 80), lean=10, bob=7, flutter=0),
    dict(near_leg=(-32, -78), far_leg=(42, 8), near_arm=(48, 120), far_arm=(-42, 30), lean=12, bob=0, flutter=4),
    dict(near_leg=(62, -10), far_leg=(-4, -22), near_arm=(10, 80), far_arm=(-8, 60), lean=10, bob=7, flutter=0),
]

def run_pose(i, x=128):
    p = dict(RUN[i])
    p['hip'] = (x - 8, ground_hip(p) - p['bob'])
    return p

def sparkle_path(cx, cy, r):
    return path(rounded_star_d(cx, cy, r, r * 0.35, 4, -90), fill='#fff6b0', stroke=OL, sw=2.5)

def frame_doc():
    return world_doc(1, 1)

def build_heroine(who):
    pre = 'cranky_nanu' if who == 'cranky' else 'wonder_nanu'
    grp = 'heroines'
    for i in range(4):
        d = frame_doc()
        p = run_pose(i); p['wave'] = (4, -4, 4, -4)[i]
        nanu(d, who, p)
        write(f'{pre}_run_{i}', d, grp, 1, 1, 'pivot bottom-centre, feet on the bottom edge')
    jumps = [dict(near_leg=(70, -20), far_leg=(30, -50), near_arm=(150, 170), far_arm=(130, 150), lean=4, hip=(124, 176),
                  expr='determined', flutter=-6, wave=8, cape_ang=-10, fist=True),
             dict(near_leg=(28, 14), far_leg=(-22, -36), near_arm=(105, 130), far_arm=(-100, -120), lean=6, hip=(124, 170),
                  expr='shock' if who == 'cranky' else 'determined', flutter=8, wild=1.08, wave=-8, cape_ang=-30)]
    for i, p in enumerate(jumps):
        d = frame_doc(); nanu(d, who, p)
        write(f'{pre}_jump_{i}', d, grp, 1, 1, 'pivot bottom-centre')
    for i in range(2):
        d = frame_doc()
        # nearly lying on her back: the whole figure stays in the lower half, under a 0.5 gap
        p = dict(near_leg=(86, 94), far_leg=(70, 46 + 12 * i), near_arm=(150 - 12 * i, 128 - 12 * i), far_arm=(-40, -10 + 10 * i),
                 lean=-74, head_lean=-58, head_rot=-38, hip=(156, 224), expr='determined', flutter=6 + 4 * i, wave=4 - 8 * i,
                 cape_ang=62, cape_len=0.7)
        d.open_g('translate(128 252) scale(0.86) translate(-128 -252)')
        nanu(d, who, p)
        d.close_g()
        # slide dust at the heel
        for k, (dx, r) in enumerate(((18, 12), (2, 9), (-14, 7))):
            d.add(circle(214 + dx - 10 * i, 242 - k * 3, r, fill='#f3ecdf', stroke=OL, sw=3, op=0.9))
        write(f'{pre}_slide_{i}', d, grp, 1, 1, 'pivot bottom-centre; figure fits the lower half')
    for i in range(2):
        d = frame_doc()
        p = dict(near_leg=(38 + 10 * i, 20), far_leg=(-60, -100 + 10 * i), near_arm=(150 - 25 * i, 190), far_arm=(-140 + 20 * i, -110),
                 lean=34 + 6 * i, head_lean=28, expr='dizzy', flutter=10, wild=1.05, wave=10 * (1 - 2 * i))
        p['hip'] = (112, ground_hip(p))
        hc = nanu(d, who, p)
        for k in range(3):
            a = math.radians(-90 + k * 120 + i * 60)
            d.add(sparkle_path(hc[0] + 52 * math.cos(a), hc[1] - 58 + 16 * math.sin(a), 9))
        write(f'{pre}_stumble_{i}', d, grp, 1, 1, 'pivot bottom-centre')
    for i in range(2):
        d = frame_doc()
        p = dict(near_leg=(62, 118 + 6 * i), far_leg=(92, 96), near_arm=(-30 - 12 * i, -10), far_arm=(-150, -170),
                 lean=-86, head_lean=-84, head_rot=-40, hip=(166, 214), expr='dead', flutter=0, wave=0, cape_ang=90, cape_len=0.7)
        d.open_g('translate(128 250) scale(0.9) translate(-128 -250)')
        hc = nanu(d, who, p)
        d.close_g()
        hc = (128 + (hc[0] - 128) * 0.9, 250 + (hc[1] - 250) * 0.9)
        for k in range(3):
            a = math.radians(k * 120 + i * 40)
            d.add(sparkle_path(hc[0] + 8 + 40 * math.cos(a), hc[1] - 70 + 12 * math.sin(a), 10 - 2 * (k == 1)))
        write(f'{pre}_dead_{i}', d, grp, 1, 1, 'pivot bottom-centre; lying on the ground')
    if who == 'cranky':
        for i in range(2):
            d = frame_doc()
            glow = d.rad([(0, '#fff3a0', 0.95), (0.45, '#ffb23c', 0.55), (1, '#ff5a1f', 0)])
            g = ellipse(124, 128, 124 - 6 * i, 126 - 4 * i, fill=glow)
            p = run_pose(0 if i == 0 else 2)
            p.update(expr='angry', frenzy=True, wild=1.12, fist=True, flutter=8)
            hc = nanu(d, who, p, glow=g)
            # steam puffs of rage
            for k, (dx, dy, r) in enumerate(((-58, -40, 10), (-70, -58, 7), (-52, -68, 5))):
                d.add(circle(hc[0] + dx - 6 * i, hc[1] + dy - 4 * i, r + 2 * i * (k == 0), fill='#ffffff', stroke=OL, sw=3))
            for k in range(3):
                a = math.radians(-60 + k * 70 + 30 * i)
                d.add(sparkle_path(128 + 100 * math.cos(a), 120 + 90 * math.sin(a), 8 + 3 * (k == 1)))
            write(f'cranky_nanu_frenzy_{i}', d, grp, 1, 1, 'pivot bottom-centre; glowing angry run for Frenzy')
    else:
        for i in range(2):
            d = Doc(1.3 * PPU, 0.8 * PPU)
            p = dict(near_leg=(-100, -98 + 6 * i), far_leg=(-92, -84 - 6 * i), near_arm=(112, 118), far_arm=(-70, -50),
                     lean=84, head_lean=64, hip=(128, 124), expr='determined', flutter=0, wave=10 * (1 - 2 * i),
                     cape_ang=100, cape_len=1.1, fist=True)
            nanu(d, who, p)
            for k in range(3):
                y = 70 + k * 38
                x0 = 12 + 14 * ((k + i) % 2)
                d.add(path(f'M{x0} {y} L{x0 + 40} {y}', stroke='#ffffff', sw=6, op=0.8))
            write(f'wonder_nanu_fly_{i}', d, grp, 1.3, 0.8, 'pivot centre; horizontal flight, facing right')
        d = Doc(512, 52)
        W, H = d.w, d.h
        glow = d.lin([(0, '#ff2d8a', 0), (0.3, '#ff2d8a', 0.55), (0.5, '#ffd0f0', 1), (0.7, '#ff2d8a', 0.55), (1, '#ff2d8a', 0)])
        d.add(rect(0, 0, W, H, fill=glow))
        core = d.lin([(0, '#ff7ad0'), (0.5, '#ffffff'), (1, '#ff7ad0')])
        d.add(rect(0, H * 0.32, W, H * 0.36, fill=core))
        # energy ripples, periodic so the segment repeats seamlessly
        n = 8
        for k in range(n):
            x = k * W / n
            d.add(path(f'M{fmt(x)} {fmt(H * 0.3)} Q{fmt(x + W / n / 2)} {fmt(H * 0.12)} {fmt(x + W / n)} {fmt(H * 0.3)}', stroke='#ffffff', sw=3, op=0.7))
            d.add(path(f'M{fmt(x)} {fmt(H * 0.7)} Q{fmt(x + W / n / 2)} {fmt(H * 0.88)} {fmt(x + W / n)} {fmt(H * 0.7)}', stroke='#ffffff', sw=3, op=0.7))
        write('laser_beam', d, 'heroines', 2, 0.2, 'pivot left-centre; repeats seamlessly along x')

def build():
    build_heroine('cranky')
    build_heroine('wonder')
