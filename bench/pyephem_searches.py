#!/usr/bin/python3
"""The event searches of bench_searches done with PyEphem (Debian's python3-ephem), the
peer the benchmarks set Lunacal against: the same spans, the same place, the events
counted. Prints one line per search: NAME, CPU milliseconds per run (the fastest of
ROUNDS, process time), the events found. PyEphem has no search of eclipses and none of
the sign ingresses; the ingresses are found here as a user of it would find them, the
Moon's apparent ecliptic longitude sampled every half day and each crossing of a
multiple of 30 degrees solved with ephem.newton."""
import math
import sys
import time

import ephem

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5


def fastest(work):
    best, found = None, None
    for _ in range(ROUNDS):
        start = time.process_time()
        found = work()
        spent = time.process_time() - start
        best = spent if best is None else min(best, spent)
    return best * 1e3, found


def phases(first, last):
    date, count, end = ephem.Date(first), 0, ephem.Date(last)
    finders = (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
               ephem.next_last_quarter_moon)
    for finder in finders:
        d = date
        while True:
            d = finder(d)
            if d >= end:
                break
            count += 1
    return count


def moscow():
    place = ephem.Observer()
    place.lat, place.lon, place.elevation = '55.7558', '37.6173', 150
    place.pressure = 0  # the USNO's rule: 34' of refraction in the horizon, no weather
    place.horizon = '-0:34'
    return place


def moonrises(first, last):
    place, moon, count = moscow(), ephem.Moon(), 0
    end = ephem.Date(last)
    for finder in (place.next_rising, place.next_setting, place.next_transit):
        place.date = ephem.Date(first)
        while True:
            try:
                d = finder(moon)
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                place.date = ephem.Date(place.date + 1)
                continue
            if d >= end:
                break
            count += 1
            place.date = ephem.Date(d + ephem.minute)
    return count


def moon_longitude(date):
    moon = ephem.Moon(ephem.Date(date))
    return math.degrees(ephem.Ecliptic(moon, epoch=ephem.Date(date)).lon)


def sign_ingresses(first, last):
    start, end, count = ephem.Date(first), ephem.Date(last), 0
    t, previous = float(start), moon_longitude(start)
    while t < end:
        u = t + 0.5
        current = moon_longitude(u)
        if math.floor(current / 30) != math.floor(previous / 30):
            boundary = 30 * math.floor(current / 30)
            ephem.newton(lambda x: (moon_longitude(x) - boundary + 180) % 360 - 180, t, u)
            count += 1
        t, previous = u, current
    return count


def sky_now():
    place = moscow()
    place.date = ephem.Date('2026/12/24 09:36')
    moon, sun = ephem.Moon(place), ephem.Sun(place)
    return (moon.alt, sun.alt, moon.phase)


for name, work in (('phases-2026', lambda: phases('2026/1/1', '2027/1/1')),
                   ('phases-1900-2100', lambda: phases('1900/1/1', '2101/1/1')),
                   ('signs-2026', lambda: sign_ingresses('2026/1/1', '2027/1/1')),
                   ('moonrises-2026', lambda: moonrises('2026/1/1', '2027/1/1')),
                   ('sky-now', sky_now)):
    rounds = ROUNDS
    if name == 'phases-1900-2100':
        ROUNDS = 1
    ms, found = fastest(work)
    ROUNDS = rounds
    print(f'{name} {ms:.4f} {found if isinstance(found, int) else 1}')
