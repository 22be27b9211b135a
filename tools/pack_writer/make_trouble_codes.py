#!/usr/bin/env python3
"""Writes data/codes/trouble_codes.txt, the source of the trouble-code table.

The generic trouble codes follow regular families (a sensor's circuit, low,
high, range and intermittent faults; one code per cylinder, bank or sensor), so
most lines are made here from a few sentences per family; the codes a driver
meets most often get texts of their own further down. The output is committed;
run this again after changing it:

    python3 tools/pack_writer/make_trouble_codes.py

Every line of the output is "CODE | name | description | phenomena | likely
causes | what to do" (see CTroubleCodeTable.h). A name shows whole behind its
code in a report's title, so it has at most 25 characters (NAME_LIMIT).
"""

import os
import re
import sys

CODES = {}


# A mode report's code line is titled with the code, a blank and the name, and
# the online logic's diagnosis line keeps 31 characters of a title, so a name
# has at most 25 (CTroubleCodeTable::kMaxName refuses longer ones). Names are
# short and use the abbreviations of the trade (B1 S1 for bank 1 sensor 1, ckt
# for circuit, ECT, MAF, TP ...); the description below the name says
# everything in full.
NAME_LIMIT = 25

# The endings of a family's names, each from the fullest to the shortest; a
# family name takes the first that fits.
ENDINGS = {
    "circuit": (" circuit", " ckt"),
    "range": (" range/perf", " rng/perf"),
    "low": (" circuit low", " ckt low"),
    "high": (" circuit high", " ckt high"),
    "intermittent": (" intermittent", " intermit"),
    "nosignal": (" no signal",),
    "open": (" circuit/open", " ckt/open"),
}


def fit(base, kind, kinds=()):
    """The name of a family member; a low and a high circuit code of one family
    end alike, so both are shortened when one of them must be."""
    pair = [k for k in ("low", "high") if k in kinds] if kind in ("low", "high") else []
    for level in range(len(ENDINGS[kind])):
        names = [base + ENDINGS[k][level] for k in (pair or [kind])]
        if all(len(n) <= NAME_LIMIT for n in names):
            return base + ENDINGS[kind][level]
    raise SystemExit("no name of %s %s fits in %d characters" % (base, kind, NAME_LIMIT))


# A code's text form: the system letter, the first digit (0-3) and three hex
# digits, the 16-bit code as the standard writes it (P0133, P20EE, P0A80, U3FFF).
CODE_FORM = re.compile(r"[PCBU][0-3][0-9A-F]{3}\Z")


# A report value holds the system's title and the text (CTroubleCodeTable::kMaxText).
TEXT_LIMIT = 400


def upper_first(text):
    return text[:1].upper() + text[1:]


def add(code, name, desc, phen="", cause="", fix=""):
    if not CODE_FORM.match(code):
        raise SystemExit("not a trouble code: %r" % code)
    if len(name) > NAME_LIMIT:
        raise SystemExit("name too long: %s %s (%d)" % (code, name, len(name)))
    for text in (desc, phen, cause, fix):
        if len(text) > TEXT_LIMIT:
            raise SystemExit("text too long: %s (%d): %s" % (code, len(text), text))
    if code in CODES:
        raise SystemExit("duplicate code " + code)
    CODES[code] = [name, desc, phen, cause, fix]


def hexcode(prefix, number):
    """The code of prefix ("P0", "U0" ...) and its last three digits.

    The three digits are hex digits of the 16-bit code, and most generic
    families count on in decimal (P0079 is followed by P0080), so a number is
    written as its three decimal digits; the codes that use the letters A-F
    (P0A80, P20EE, P2A00) are given as text, for example hexcode("P2", "0EE")."""
    if isinstance(number, str):
        digits = number.upper()
        if not re.fullmatch(r"[0-9A-F]{3}", digits):
            raise SystemExit("not three hex digits: %s%s" % (prefix, number))
    elif 0 <= number <= 999:
        digits = "%03d" % number
    else:
        raise SystemExit("code number out of range: %s%d" % (prefix, number))
    code = prefix + digits
    if not CODE_FORM.match(code):
        raise SystemExit("not a trouble code: %r" % code)
    return code


def next_code(code, step=1):
    """The code step members on in a family: decimal where the code is all
    decimal digits, in hex where it has letters (P20B9, P20BA ...)."""
    if re.fullmatch(r"[0-9]{3}", code[2:]):
        return hexcode(code[:2], int(code[2:]) + step)
    return hexcode(code[:2], "%03X" % (int(code[2:], 16) + step))


def p(number):
    """P0xxx from the three digits after "P0"."""
    return hexcode("P0", number)


def p2(number):
    return hexcode("P2", number)


def controller(code):
    if code.startswith("P0") and code[2] in "789":
        return "transmission computer"
    if code.startswith("P2") and code[2] in "78":
        return "transmission computer"
    return "engine computer"


BANKS = ("Bank 1 is the side of the engine with cylinder 1; bank 2 is the other side of a V engine.")

# ---------------------------------------------------------------- sensors
# A sensor family: (first code, the kinds of its codes in order, short name, what
# it is, what the car uses it for, what the driver may notice).

SENSOR_TEXT = {
    "circuit": (
        "The {ctl} has found a fault in the electrical circuit of {what}. {use}",
        "A damaged wire or connector, a failed sensor, or a fault in the sensor's supply or ground.",
        "Have the sensor's connector and wiring checked first, then the sensor itself; after the repair clear the code and check that it stays away.",
    ),
    "range": (
        "The signal of {what} is within its electrical limits but does not make sense: it disagrees with other readings or changes in a way that is not possible. {use}",
        "A sensor that reads wrong or reacts slowly, a poor connection, or a real fault in what the sensor measures.",
        "Compare the sensor's live value with the real condition and with related sensors; check the connector and replace the sensor if it reads wrong.",
    ),
    "low": (
        "The signal of {what} stays below the lowest value a working sensor can give. {use}",
        "A signal wire shorted to ground, a missing reference voltage, or a failed sensor.",
        "Check the signal wire for chafing against the body or engine and the sensor's supply voltage, then the sensor.",
    ),
    "high": (
        "The signal of {what} stays above the highest value a working sensor can give. {use}",
        "A broken signal or ground wire, a signal wire shorted to a supply voltage, or a failed sensor.",
        "Check the connector and the ground wire of the sensor for breaks, then the sensor.",
    ),
    "intermittent": (
        "The signal of {what} drops out or jumps for short moments. {use}",
        "A loose or corroded connector, a wire that breaks contact when the engine moves, or a sensor with an internal fault.",
        "Move the connector and harness gently while watching the live value; clean or repair the connection that makes the value jump.",
    ),
    "nosignal": (
        "No signal at all arrives from {what}. {use}",
        "A broken wire or connector, a failed sensor, or a damaged trigger wheel in front of the sensor.",
        "Check the sensor's connector and wiring, its gap to the trigger wheel, then the sensor.",
    ),
}

SENSOR_FAMILIES = [
    (p(70), "c r l h i", "AAT sensor", "the outside air temperature sensor",
     "The reading feeds the climate control, the temperature display and some engine corrections.",
     "A wrong outside temperature on the display or a climate control that does not hold the set temperature."),
    (p(95), "c r l h i", "IAT sensor 2", "the second intake air temperature sensor",
     "The engine computer uses the air temperature to meter fuel and set the ignition timing.",
     "Usually no change in driving; sometimes poorer running when cold."),
    (p(100), "c r l h i", "MAF sensor A", "the air flow sensor in the intake",
     "It measures the air the engine draws in, the main basis for the amount of fuel injected.",
     "Hesitation, stalling, rough idle, weak acceleration or higher fuel consumption."),
    (p(105), "c r l h i", "MAP/BARO", "the intake manifold pressure sensor",
     "It tells the engine computer the engine load and the air pressure, which set fuel and ignition.",
     "Rough running, black smoke, poor power or higher fuel consumption."),
    (p(110), "c r l h i", "IAT sensor 1", "the intake air temperature sensor",
     "The engine computer uses the air temperature to meter fuel and set the ignition timing.",
     "Hard starting or rough running when cold; often hardly noticeable."),
    (p(115), "c r l h i", "ECT sensor 1", "the engine coolant temperature sensor",
     "The coolant temperature sets the warm-up fuel mixture, idle speed, cooling fan and the temperature gauge.",
     "Hard starting, rough idle when cold, a cooling fan running all the time or a wrong temperature gauge."),
    (p(120), "c r l h i", "TP sensor A", 'the throttle or pedal position sensor "A"',
     "It tells the engine computer how far the throttle or accelerator pedal is opened.",
     "Poor response to the pedal, uneven idle or a reduced-power mode."),
    (p(176), "c r l h", "Fuel comp sensor", "the fuel composition (ethanol content) sensor",
     "On flexible-fuel cars the ethanol content sets the amount of fuel and the ignition timing.",
     "Hard starting, poor running or hesitation with ethanol blends."),
    (p(180), "c r l h i", "Fuel temp A", 'the fuel temperature sensor "A"',
     "The fuel temperature corrects the injected amount and the fuel pressure.",
     "Usually little change; sometimes hard starting when hot."),
    (p(185), "c r l h i", "Fuel temp B", 'the fuel temperature sensor "B"',
     "The fuel temperature corrects the injected amount and the fuel pressure.",
     "Usually little change; sometimes hard starting when hot."),
    (p(190), "c r l h i", "FRP sensor A", "the fuel rail pressure sensor",
     "It reports the fuel pressure at the injectors so that the computer can inject the right amount.",
     "Hard starting, hesitation, loss of power or stalling."),
    (p(195), "c r l h i", "EOT sensor", "the engine oil temperature sensor",
     "The oil temperature is used for engine protection, warm-up control and service intervals.",
     "Usually no change in driving; a wrong oil temperature reading."),
    (p(220), "c r l h i", "TP sensor B", 'the throttle or pedal position sensor "B"',
     "It is the second signal of the throttle or accelerator pedal, checked against the first for safety.",
     "Poor response to the pedal, or the engine limits its power."),
    (p(225), "c r l h i", "TP sensor C", 'the throttle or pedal position sensor "C"',
     "It is a further signal of the throttle or accelerator pedal, checked against the others for safety.",
     "Poor response to the pedal, or the engine limits its power."),
    (p(235), "c r l h", "Boost sensor A", 'the boost pressure sensor "A"',
     "It measures the charge pressure that the turbocharger or supercharger delivers.",
     "Loss of power or a reduced-power mode; sometimes overboost."),
    (p(239), "c r l h", "Boost sensor B", 'the boost pressure sensor "B"',
     "It measures the charge pressure that the turbocharger or supercharger delivers.",
     "Loss of power or a reduced-power mode."),
    (p(320), "c r n i", "Ign RPM input", "the engine speed input of the ignition",
     "The engine speed signal times the ignition and the injection.",
     "The engine stalls, misfires or does not start."),
    (p(325), "c r l h i", "Knock sensor 1", "knock sensor 1",
     "The knock sensor hears combustion knock so the engine computer can retard the ignition in time.",
     "Usually little to notice; the computer may retard the ignition, so power and economy drop."),
    (p(330), "c r l h i", "Knock sensor 2", "knock sensor 2",
     "The knock sensor hears combustion knock so the engine computer can retard the ignition in time.",
     "Usually little to notice; the computer may retard the ignition, so power and economy drop."),
    (p(335), "c r l h i", "CKP sensor A", "the crankshaft position sensor",
     "It reports engine speed and crankshaft position, the basis of ignition and injection timing.",
     "The engine cranks but does not start, stalls while driving, or misfires."),
    (p(340), "c r l h i", "CMP A B1", 'the camshaft position sensor "A"',
     "It tells the engine computer which cylinder is on its compression stroke, for injection and timing.",
     "Longer cranking before the engine starts, rough running or stalling."),
    (p(345), "c r l h i", "CMP A B2", 'the bank 2 camshaft position sensor "A"',
     "It tells the engine computer which cylinder is on its compression stroke, for injection and timing.",
     "Longer cranking before the engine starts, rough running or stalling."),
    (p(365), "c r l h i", "CMP B B1", 'the camshaft position sensor "B"',
     "It reports the position of the second camshaft (often the exhaust camshaft) of bank 1.",
     "Rough running, less power; the variable valve timing may stop working."),
    (p(385), "c r l h i", "CKP sensor B", 'the crankshaft position sensor "B"',
     "It reports engine speed and crankshaft position, the basis of ignition and injection timing.",
     "The engine cranks but does not start, stalls while driving, or misfires."),
    (p(390), "c r l h i", "CMP B B2", 'the bank 2 camshaft position sensor "B"',
     "It reports the position of the second camshaft (often the exhaust camshaft) of bank 2.",
     "Rough running, less power; the variable valve timing may stop working."),
    (p(425), "c r l h", "Cat temp B1", "the bank 1 catalyst temperature sensor",
     "It watches the catalytic converter's temperature to protect it from overheating.",
     "Usually nothing to notice while driving."),
    (p(435), "c r l h", "Cat temp B2", "the bank 2 catalyst temperature sensor",
     "It watches the catalytic converter's temperature to protect it from overheating.",
     "Usually nothing to notice while driving."),
    (p(450), "c r l h i", "EVAP pressure", "the fuel vapor system pressure sensor",
     "It measures the pressure in the fuel tank and vapor system for the leak test.",
     "Nothing to notice while driving; the leak test cannot run."),
    (p(460), "c r l h i", "Fuel level A", "the fuel level sender in the tank",
     "It drives the fuel gauge and tells the computer when a fuel vapor test may run.",
     "A wrong or jumping fuel gauge, or a low-fuel warning that comes on at the wrong time."),
    (p(465), "c r l h i", "EVAP purge flow", "the fuel vapor purge flow sensor",
     "It measures the flow of fuel vapor from the charcoal canister into the engine.",
     "Usually nothing to notice while driving."),
    (p(470), "c r l h i", "EBP sensor A", "the exhaust back-pressure sensor",
     "It measures the pressure in the exhaust, used for exhaust gas recirculation and exhaust brake control.",
     "Loss of power or a reduced-power mode on some engines."),
    (p(520), "c r l h", "EOP sensor", "the engine oil pressure sensor or switch",
     "It tells the computer and the oil pressure warning lamp whether the engine has oil pressure.",
     "An oil pressure lamp or gauge that shows wrong values. Stop at once if the oil pressure warning is real."),
    (p(530), "c r l h", "A/C pressure A", "the air conditioning pressure sensor",
     "It protects the air conditioning compressor and switches the cooling fan.",
     "The air conditioning does not cool, or the cooling fan runs more often."),
    (p(550), "c r l h i", "PSP sensor", "the power steering pressure sensor",
     "It lets the engine computer raise the idle when the steering needs power, such as when parking.",
     "The idle dips or the engine stalls while turning the wheel at standstill."),
    (p(666), "c r l h", "Module temp A", "the temperature sensor inside the control module",
     "The module uses it to protect its electronics from overheating.",
     "Usually nothing to notice; the module may limit some functions to protect itself."),
    (p(705), "c r l h i", "TR sensor A", "the gear selector position sensor",
     "It tells the transmission and engine which position (P, R, N, D) the selector is in.",
     "The engine does not start in P or N, the gear display is wrong, or shifting is harsh."),
    (p(710), "c r l h i", "TFT sensor A", "the transmission fluid temperature sensor",
     "The fluid temperature adjusts shift quality and the torque converter clutch.",
     "Harsh or late shifts, or the torque converter clutch does not lock."),
    (p(715), "c r n i", "Input speed A", "the transmission input speed sensor",
     "It measures the speed of the transmission input shaft for shift control.",
     "Harsh shifts, no upshift, or the transmission stays in one gear (limp mode)."),
    (p(720), "c r n i", "Output speed", "the transmission output speed sensor",
     "It measures the speed of the transmission output shaft, used for shifting and often for the speedometer.",
     "Erratic shifting, a wrong speedometer or a transmission stuck in one gear."),
    (p(725), "c r n i", "Eng speed input", "the engine speed signal the transmission receives",
     "The transmission uses engine speed to judge slip and to time the shifts.",
     "Harsh or erratic shifting."),
    (p(840), "c r l h i", "TFP sensor A", 'the transmission fluid pressure sensor or switch "A"',
     "It tells the transmission computer the hydraulic pressure in a clutch circuit, which confirms the gear "
     "engaged.",
     "Harsh or late shifts, a torque converter clutch that does not lock, or a transmission stuck in one gear."),
    (p2(14), "c r l h i", "IMRC sensor B1", "the bank 1 intake runner position sensor",
     "It reports the position of the flaps that change the length of the intake runners.",
     "A little less power at some engine speeds."),
    (p2(120), "c r l h i", "TP sensor D", 'the pedal position sensor "D"',
     "It is one of the signals of the accelerator pedal, checked against the others for safety.",
     "Poor response to the pedal, or the engine limits its power."),
    (p2(125), "c r l h i", "TP sensor E", 'the pedal position sensor "E"',
     "It is one of the signals of the accelerator pedal, checked against the others for safety.",
     "Poor response to the pedal, or the engine limits its power."),
    (p2(130), "c r l h i", "TP sensor F", 'the pedal position sensor "F"',
     "It is one of the signals of the accelerator pedal, checked against the others for safety.",
     "Poor response to the pedal, or the engine limits its power."),
    (p2(182), "c r l h i", "ECT sensor 2", "the second coolant temperature sensor",
     "It measures the coolant temperature at a second point, for example at the radiator outlet.",
     "A cooling fan that runs too much or a wrong temperature gauge."),
    (p2(200), "c r l h i", "NOx sensor B1 S1", "the nitrogen oxide sensor in the exhaust",
     "It measures the nitrogen oxides in the exhaust to control the NOx after-treatment.",
     "Usually nothing to notice; emissions may be higher."),
    (p2(226), "c r l h i", "BARO sensor", "the barometric (outside air) pressure sensor",
     "The outside air pressure corrects fuel, ignition and boost for altitude.",
     "Poorer running at altitude; often hardly noticeable."),
    (p2(452), "c r l h i", "DPF pressure A", "the particulate filter differential pressure sensor",
     "It measures how much soot the diesel particulate filter holds, to start its cleaning (regeneration).",
     "Regeneration runs too often or not at all; the engine may limit its power."),
    (p2(505), "c r l h i", "ECM power input", "the power supply input of the engine computer",
     "The engine computer needs a steady supply to run the engine and keep its learned values.",
     "Stalling, hard starting, warning lamps coming and going, or lost learned values."),
]

KIND_LETTERS = {"c": "circuit", "r": "range", "l": "low", "h": "high", "i": "intermittent", "n": "nosignal"}


def family(texts, first, kinds, name, what, use, phen, element="coil"):
    """The codes of one family, numbered on from its first code, one per kind.
    element names what is inside a driven part (its coil, heater element,
    motor) for the texts of its output circuit."""
    for i, kind in enumerate(kinds):
        code = next_code(first, i)
        keys = dict(ctl=controller(code), what=what, What=what[0].upper() + what[1:], use=use, element=element)
        desc, cause, fix = (t.format(**keys) for t in texts[kind])
        add(code, fit(name, kind, kinds), desc, phen, cause, fix)


# A knock sensor is a piezo element bolted to the engine block: it makes its
# own small signal and has no supply, and it hears the engine only when it is
# tightened to its torque on a clean face.
KNOCK_TEXT = dict(SENSOR_TEXT)
KNOCK_TEXT.update({
    "circuit": (
        "The {ctl} has found a fault in the circuit of {what}. {use}",
        "A damaged wire or connector (the sensor's wiring often runs under the intake manifold), a failed sensor, or "
        "a sensor not tightened to its torque.",
        "Check the sensor's connector and wiring and its mounting torque, measure the sensor's resistance, then replace "
        "the sensor if it is faulty.",
    ),
    "range": (
        "The signal of {what} is electrically in order but does not fit the engine's running: it stays too quiet or "
        "too noisy for the engine speed and load. {use}",
        "A sensor not tightened to its torque or mounted on a dirty face, a failed sensor, or mechanical noise from "
        "the engine (loose parts, valve or bearing noise).",
        "Check the sensor's mounting and torque and listen for mechanical noises; replace the sensor if it is faulty.",
    ),
    "low": (
        "The signal of {what} is lower than a working sensor gives. {use}",
        "A signal wire shorted to ground or to its shield, a broken sensor, or a sensor not tightened to its torque "
        "(a loose or over-tightened sensor hears the engine poorly). The sensor makes its own signal and has no "
        "supply, so a missing supply cannot set this code.",
        "Check the sensor's mounting torque and face, the signal wires for chafing and for a short to ground, measure "
        "the sensor's resistance, then replace the sensor if it is faulty.",
    ),
    "high": (
        "The signal of {what} is higher than a working sensor gives. {use}",
        "A broken signal wire or a loose connector, a signal wire shorted to a supply voltage, or a failed sensor.",
        "Check the connector and the signal wires for a break or a short to a supply voltage, then the sensor.",
    ),
})

# A temperature sensor has two wires and no supply of its own: the computer
# feeds its signal wire through a resistor and reads the voltage across the
# sensor, which falls as the sensor gets hotter. A signal pulled to ground
# reads far too hot (low), an open circuit far too cold (high).
TEMP_TEXT = dict(SENSOR_TEXT)
TEMP_TEXT.update({
    "circuit": (
        "The {ctl} has found a fault in the circuit of {what}. {use}",
        "A damaged wire or loose connector, a failed sensor, or a poor ground of the sensor. The sensor has two wires "
        "and no supply of its own.",
        "Check the sensor's connector and both wires, then measure the sensor's resistance and compare it with the "
        "maker's table for the present temperature.",
    ),
    "low": (
        "The signal of {what} stays below the lowest value a working sensor can give: the computer reads a "
        "temperature far hotter than it can be. {use}",
        "A signal wire shorted to ground (chafed against the engine or body), water in the connector, or a sensor "
        "shorted inside. The sensor has two wires and needs no separate supply, so a missing supply does not set "
        "this code.",
        "Unplug the sensor: if the reading jumps to very cold, the sensor is shorted and is replaced; if it stays "
        "hot, look for the signal wire shorted to ground between the sensor and the computer.",
    ),
    "high": (
        "The signal of {what} stays above the highest value a working sensor can give: the computer reads a "
        "temperature far colder than it can be. {use}",
        "An open circuit: an unplugged or corroded connector, a broken signal or ground wire, or a sensor open "
        "inside; less often the signal wire shorted to a supply voltage.",
        "Check that the connector is plugged in and clean; then, with the sensor unplugged, bridge the two pins of "
        "the harness's connector for a moment: if the reading jumps to very hot, the wiring is in order and the "
        "sensor is open; if not, look for the broken wire.",
    ),
})

# A fuel level sender is a variable resistor worked by a float, also with two
# wires and no supply of its own.
SENDER_TEXT = dict(SENSOR_TEXT)
SENDER_TEXT.update({
    "circuit": (
        "The {ctl} has found a fault in the circuit of {what}. {use}",
        "A damaged wire or loose connector at the tank, a poor ground of the sender, or a worn or failed sender.",
        "Check the connector at the tank and both wires, then measure the sender's resistance while the float "
        "moves.",
    ),
    "low": (
        "The signal of {what} stays below the lowest value a working sender can give. {use}",
        "A signal wire shorted to ground, or a sender shorted inside. The sender has two wires and needs no separate "
        "supply, so a missing supply does not set this code.",
        "Unplug the sender and watch the reading: if it moves to the other end of its range, the sender is shorted "
        "and is replaced; if not, look for the signal wire shorted to ground.",
    ),
    "high": (
        "The signal of {what} stays above the highest value a working sender can give. {use}",
        "An open circuit: an unplugged or corroded connector at the tank, a broken signal or ground wire, or a worn "
        "sender track whose wiper has lost contact.",
        "Check the connector at the tank and the ground of the sender, then measure the sender's resistance over "
        "the float's travel.",
    ),
})

# The temperature sensor of a control module sits on its circuit board: there is
# no sensor connector or wiring to check, and it is not replaced on its own.
MODULE_FIX = ("Check the module's supply voltage, grounds and connectors and whether a software update exists for it; "
              "if the code returns, the module is replaced (its sensor cannot be replaced on its own).")
MODULE_TEMP_TEXT = {
    "circuit": (
        "The control module (engine or transmission computer) has found a fault in the circuit of the temperature "
        "sensor inside it. {use}",
        "A fault inside the module; sometimes a poor supply or ground of the module that upsets its own measurements.",
        MODULE_FIX,
    ),
    "range": (
        "The temperature the control module measures inside itself does not make sense: for example after a night's "
        "rest it differs much from the coolant and outside air temperatures. {use}",
        "A fault inside the module, a module that really gets too hot where it sits (blocked cooling air, heat from "
        "the exhaust), or a poor supply or ground of the module.",
        "Compare the reading with the outside temperature after the car has stood cold; check the module's mounting, "
        "cooling and grounds; if the reading is still wrong, the module is replaced.",
    ),
    "low": (
        "The temperature sensor inside the control module reads below the lowest value it can give. {use}",
        "A fault inside the module; less often a poor supply or ground of the module.",
        MODULE_FIX,
    ),
    "high": (
        "The temperature sensor inside the control module reads above the highest value it can give. {use}",
        "A fault inside the module; less often a poor supply or ground of the module.",
        MODULE_FIX,
    ),
}

# The engine computer's power input is its battery or ignition feed.
POWER_INPUT_TEXT = {
    "circuit": (
        "The engine computer has found a fault in its own power input, the battery or ignition feed that powers it. "
        "{use}",
        "A blown fuse, a failed main or ignition relay, a loose or corroded connector or battery terminal, or a poor "
        "ground of the computer.",
        "Check the computer's fuses and relays, measure the supply at its connector while cranking and running, and "
        "check its ground connections for a voltage drop.",
    ),
    "range": (
        "The supply voltage at the engine computer does not fit the battery voltage and what other modules measure. "
        "{use}",
        "A voltage drop in the feed or the ground of the computer (a corroded connector, loose terminal or worn "
        "relay contact), or a charging fault.",
        "Compare the voltage at the computer's supply pins with the battery voltage under load; a difference points "
        "to the feed or the ground between them.",
    ),
    "low": (
        "The supply voltage at the engine computer is lower than it needs. {use}",
        "A weak or flat battery, a charging fault, a blown fuse or failing relay in the feed, or a high resistance in "
        "the feed or the computer's ground.",
        "Have the battery and the charging system tested, then measure the voltage drop along the computer's feed "
        "and ground.",
    ),
    "high": (
        "The supply voltage at the engine computer is higher than allowed. {use}",
        "A faulty voltage regulator in the alternator, jump-starting or charging with too high a voltage, or a feed "
        "shorted to another supply.",
        "Have the charging voltage measured; ask how the car was last jump-started or charged.",
    ),
    "intermittent": (
        "The supply of the engine computer drops out for short moments. {use}",
        "A loose or corroded battery terminal, fuse or relay contact, a chafed feed wire, or a poor ground of the "
        "computer.",
        "With the engine running, gently move the computer's harness, fuses and relays while watching its supply "
        "voltage; clean and tighten the connection that makes it drop.",
    ),
}

SPECIAL_SENSOR_TEXT = {p(325): KNOCK_TEXT, p(330): KNOCK_TEXT, p(666): MODULE_TEMP_TEXT, p2(505): POWER_INPUT_TEXT,
                       p(460): SENDER_TEXT}
SPECIAL_SENSOR_TEXT.update((first, TEMP_TEXT) for first in (p(70), p(95), p(110), p(115), p(180), p(185), p(195),
                                                             p(425), p(435), p(710), p2(182)))


def sensor_families():
    for first, letters, *rest in SENSOR_FAMILIES:
        family(SPECIAL_SENSOR_TEXT.get(first, SENSOR_TEXT), first, [KIND_LETTERS[k] for k in letters.split()], *rest)


# --------------------------------------------------------------- actuators
# The causes of a driven part's low and high circuit codes, for both kinds of
# driver. Most outputs are switched on their ground side while the part gets
# its supply through a fuse or relay; the computer watches the voltage on the
# control wire, which an open part, wire, fuse or supply pulls low just as a
# short to ground does. Parts switched on their supply side read low when the
# control wire is shorted to ground and high when the part is open.
DRIVE_LOW = ("Most parts are switched on their ground side, so an open {element}, a broken wire, a blown fuse or a "
             "missing supply voltage sets this code as often as a control wire shorted to ground.")
DRIVE_LOW_FIX = ("With the ignition on, check the fuse and the supply voltage at the part's connector, measure the "
                 "resistance of the {element}, then check the control wire to the computer for a break or a short to "
                 "ground.")
DRIVE_HIGH = ("A control wire shorted to a supply voltage, or a shorted {element} that draws too much current; on a "
              "part switched on its supply side, also an open {element} or wire.")
DRIVE_HIGH_FIX = ("Measure the resistance of the {element} (too low means a shorted part), then check the control wire "
                  "for a short to a supply voltage and, on a supply-side switched part, for a break.")

ACTUATOR_TEXT = {
    "open": (
        "The {ctl} has found the circuit that drives {what} open or faulty, so the part cannot work as commanded. {use}",
        "A broken wire or loose connector, a failed part, or a fault in its supply.",
        "Have the connector, the wiring and the resistance of the part checked; repair the wiring or replace the part.",
    ),
    "circuit": (
        "The {ctl} has found a fault in the circuit that drives {what}. {use}",
        "A broken wire or loose connector, a failed part, or a fault in its supply.",
        "Have the connector, the wiring and the resistance of the part checked; repair the wiring or replace the part.",
    ),
    "range": (
        "{What} does not respond the way the {ctl} commands it, although its circuit is electrically in order. {use}",
        "A part that sticks or works slowly, dirt or wear in it, or a poor connection under load.",
        "Have the part tested for free movement and response; clean or replace it.",
    ),
    "low": (
        "The {ctl} sees a lower voltage than it expects on the circuit that drives {what}. {use}",
        DRIVE_LOW,
        DRIVE_LOW_FIX,
    ),
    "high": (
        "The {ctl} sees a higher voltage or current than it expects on the circuit that drives {what}. {use}",
        DRIVE_HIGH,
        DRIVE_HIGH_FIX,
    ),
}

# An oxygen sensor's heater is switched on its ground side almost everywhere and
# burns out far more often than its wiring fails.
HEATER_TEXT = dict(ACTUATOR_TEXT)
HEATER_TEXT["low"] = (
    ACTUATOR_TEXT["low"][0],
    "Most often a burnt-out (open) heater element; also a blown heater fuse, a broken supply or control wire, or a "
    "control wire shorted to ground. The heater is switched on its ground side, so an open circuit reads low.",
    "With the ignition on, check the heater fuse and the supply voltage at the sensor's connector, then measure the "
    "heater's resistance at the sensor (open means replacing the sensor); last check the control wire to the "
    "computer.",
)
HEATER_TEXT["high"] = (
    ACTUATOR_TEXT["high"][0],
    "A control wire shorted to a supply voltage, or a heater element shorted inside the sensor so that it draws too "
    "much current.",
    "Measure the heater's resistance at the sensor (too low means replacing the sensor), then check the control wire "
    "for a short to a supply voltage.",
)


def drive(level, element="coil"):
    """The causes and what to do of a single code's low or high output circuit."""
    cause, fix = (DRIVE_LOW, DRIVE_LOW_FIX) if level == "low" else (DRIVE_HIGH, DRIVE_HIGH_FIX)
    return cause.format(element=element), fix.format(element=element)


ACTUATOR_FAMILIES = [
    (p(1), "open range low high", "Fuel vol reg", "the fuel volume regulator",
     "It sets how much fuel the high-pressure pump delivers.",
     "Hard starting, stalling or loss of power."),
    (p(5), "open low high", "Fuel shutoff A", "the fuel shutoff valve",
     "It cuts the fuel to stop a diesel engine.",
     "The engine may not start, or may not stop when switched off."),
    (p(30), "circuit low high", "O2 heater B1 S1", "the heater of the bank 1 upstream oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice; emissions and fuel use after a cold start may rise."),
    (p(33), "circuit low high", "Turbo bypass", "the turbo or supercharger bypass valve",
     "It lets charge air bypass the compressor when the throttle closes.",
     "A whistling or fluttering noise, or poor boost."),
    (p(36), "circuit low high", "O2 heater B1 S2", "the heater of the bank 1 downstream oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice."),
    (p(42), "circuit low high", "O2 heater B1 S3", "the heater of the third bank 1 oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice."),
    (p(45), "open range low high", "Boost control A", "the boost pressure control valve",
     "It controls how much boost pressure the turbocharger or supercharger builds.",
     "Loss of power, a reduced-power mode, or too much boost."),
    (p(50), "circuit low high", "O2 heater B2 S1", "the heater of the bank 2 upstream oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice; emissions and fuel use after a cold start may rise."),
    (p(56), "circuit low high", "O2 heater B2 S2", "the heater of the bank 2 downstream oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice."),
    (p(62), "circuit low high", "O2 heater B2 S3", "the heater of the third bank 2 oxygen sensor",
     "The heater brings the sensor to working temperature quickly after a cold start.",
     "Usually nothing to notice."),
    (p(75), "circuit low high", "Intake sol B1", "the bank 1 intake valve timing solenoid",
     "It adjusts the intake camshaft timing (variable valve timing) of bank 1.",
     "Rough idle, less power or higher fuel consumption."),
    (p(78), "circuit low high", "Exhaust sol B1", "the bank 1 exhaust valve timing solenoid",
     "It adjusts the exhaust camshaft timing (variable valve timing) of bank 1.",
     "Rough idle, less power or higher fuel consumption."),
    (p(81), "circuit low high", "Intake sol B2", "the bank 2 intake valve timing solenoid",
     "It adjusts the intake camshaft timing (variable valve timing) of bank 2.",
     "Rough idle, less power or higher fuel consumption."),
    (p(84), "circuit low high", "Exhaust sol B2", "the bank 2 exhaust valve timing solenoid",
     "It adjusts the exhaust camshaft timing (variable valve timing) of bank 2.",
     "Rough idle, less power or higher fuel consumption."),
    (p(90), "circuit low high", "Fuel press reg 1", "the fuel pressure regulator",
     "It keeps the fuel pressure at the value the engine computer asks for.",
     "Hard starting, hesitation or stalling."),
    (p(243), "circuit range low high", "Wastegate A", 'the wastegate solenoid "A"',
     "It opens the wastegate to limit the boost pressure of the turbocharger.",
     "Loss of power or too much boost; a reduced-power mode."),
    (p(247), "circuit range low high", "Wastegate B", 'the wastegate solenoid "B"',
     "It opens the wastegate to limit the boost pressure of the turbocharger.",
     "Loss of power or too much boost; a reduced-power mode."),
    (p(475), "circuit range low high", "Exh press ctrl A", "the exhaust pressure control valve",
     "It closes the exhaust partly to warm the engine quickly or to brake it (diesel engines).",
     "Slow warm-up, less power or a missing exhaust brake."),
    (p(615), "circuit low high", "Starter relay", "the starter relay",
     "It switches the starter motor when the engine computer allows cranking.",
     "The engine does not crank, or the starter keeps running."),
    (p(627), "open low high", "Fuel pump A", "the fuel pump",
     "It delivers fuel from the tank to the engine.",
     "The engine does not start, stalls, or loses power under load."),
    (p(645), "circuit low high", "A/C clutch relay", "the air conditioning compressor clutch relay",
     "It switches the air conditioning compressor on and off.",
     "The air conditioning does not cool, or the compressor does not switch off."),
    (p(660), "open low high", "IMT valve B1", "the bank 1 intake manifold tuning valve",
     "It changes the path of the intake air to give more torque over the speed range.",
     "A little less power at some engine speeds."),
    (p(663), "open low high", "IMT valve B2", "the bank 2 intake manifold tuning valve",
     "It changes the path of the intake air to give more torque over the speed range.",
     "A little less power at some engine speeds."),
    (p(685), "open low high", "PCM power relay", "the main power relay of the engine computer",
     "It keeps the engine computer and its parts supplied while the engine runs and shortly after.",
     "The engine does not start or stalls, or the battery runs flat."),
    (p2(100), "open range low high", "Throttle motor", "the electric throttle motor",
     "The motor opens and closes the throttle as the accelerator pedal asks.",
     "Poor response to the pedal, high idle, or a reduced-power mode."),
    (p2(400), "open low high", "EVAP leak pump", "the fuel vapor leak detection pump",
     "It pressurizes the fuel vapor system to test it for leaks.",
     "Nothing to notice while driving; the leak test cannot run."),
    (p2(418), "open low high", "EVAP sw valve", "the fuel vapor switching valve",
     "It changes the vapor path for the leak test.",
     "Nothing to notice while driving; the leak test cannot run."),
    (p2(600), "open range low high", "Coolant pump A", "the electric coolant pump",
     "It circulates coolant through the engine or an auxiliary circuit.",
     "The engine may overheat; the heater may not work well."),
]


# What is inside a family's part, for its output circuit's texts; a solenoid
# or valve ("coil") where not named here.
ELEMENTS = {
    p(30): "heater element", p(36): "heater element", p(42): "heater element", p(50): "heater element",
    p(56): "heater element", p(62): "heater element",
    p(615): "relay coil", p(645): "relay coil", p(685): "relay coil", p(627): "relay coil",
    p2(100): "motor", p2(400): "pump motor", p2(600): "pump motor",
}


def actuator_families():
    for first, kinds, *rest in ACTUATOR_FAMILIES:
        element = ELEMENTS.get(first, "coil")
        texts = HEATER_TEXT if element == "heater element" else ACTUATOR_TEXT
        family(texts, first, kinds.split(), *rest, element=element)
    supplies()


# The computer's own supplies: a 5-volt reference that several sensors share,
# and a supply voltage it switches to several actuators. Neither is a part
# with a resistance to measure: the supply is pulled down or up by a wire or
# by one of the parts it feeds.
REFERENCE_TEXT = {
    "open": (
        "The engine computer finds its 5-volt sensor reference {letter} out of its range or interrupted. The computer "
        "feeds this steady 5 volts to several sensors (often pressure sensors and the throttle and pedal sensors); "
        "when it fails, all of them read wrong.",
        "The reference wire shorted to ground or to a higher voltage, most often by one of the sensors it feeds or "
        "a chafed wire or wet connector of one of them; rarely a fault inside the computer.",
        "Measure the reference at a sensor's connector with the ignition on (about 5 volts). If it is wrong, unplug "
        "the sensors on this reference one at a time: the one whose unplugging brings the 5 volts back is faulty; "
        "if none does, look for a chafed or shorted reference wire.",
    ),
    "low": (
        "The engine computer finds its 5-volt sensor reference {letter} pulled below its range. The computer feeds "
        "this steady 5 volts to several sensors; when it is low, all of them read wrong.",
        "The reference shorted to ground: a sensor on it with an internal short, a chafed reference wire, or water "
        "in a connector of one of the sensors it feeds.",
        "Watch the reference voltage while unplugging the sensors on it one at a time: the sensor whose unplugging "
        "brings back about 5 volts is shorted. If none does, look for a reference wire shorted to ground.",
    ),
    "high": (
        "The engine computer finds its 5-volt sensor reference {letter} above its range. The computer feeds this "
        "steady 5 volts to several sensors; when it is high, all of them read wrong.",
        "The reference shorted to a higher voltage, such as the battery supply or another circuit, in the harness or "
        "inside one of the sensors it feeds.",
        "Watch the reference voltage while unplugging the sensors on it one at a time; if none brings it back to "
        "about 5 volts, look for a reference wire shorted to a supply voltage.",
    ),
}
SUPPLY_TEXT = {
    "open": (
        'The engine computer finds the actuator supply voltage "A" missing or interrupted. The computer switches '
        "this supply to several actuators (for example valves and solenoids), so they all stop working with it.",
        "A blown fuse or a failed relay in the feed to the computer's supply output, a broken wire, or a fault in "
        "the computer.",
        "Check the fuse and the relay of the feed, then measure the supply at the actuators with the ignition on.",
    ),
    "low": (
        'The actuator supply voltage "A" that the engine computer switches to several actuators is lower than it '
        "should be.",
        "The supply wire or one of the actuators on it shorted to ground, an actuator that draws too much current, "
        "or a poor feed to the computer.",
        "Unplug the actuators on this supply one at a time while watching its voltage; if none brings it back, look "
        "for a supply wire shorted to ground.",
    ),
    "high": (
        'The actuator supply voltage "A" is higher than it should be, or is present while the engine computer has '
        "switched it off.",
        "The supply wire shorted to another supply voltage, or a fault in the computer's switch.",
        "Check the supply wire for a short to another supply; if the wiring is in order, have the computer checked.",
    ),
}


def supplies():
    phen = "Several sensor codes at once, poor running, or a reduced-power mode; sometimes the engine does not start."
    for first, letter in ((p(641), "A"), (p(651), "B"), (p(697), "C")):
        for i, kind in enumerate(("open", "low", "high")):
            desc, cause, fix = REFERENCE_TEXT[kind]
            name = "5V ref %s %s" % (letter, {"open": "circuit/open", "low": "circuit low", "high": "circuit high"}[kind])
            add(next_code(first, i), name, desc.format(letter='"%s"' % letter), phen, cause, fix)
    for i, kind in enumerate(("open", "low", "high")):
        desc, cause, fix = SUPPLY_TEXT[kind]
        add(next_code(p(657), i), fit("Actuator pwr A", kind, ("low", "high")), desc,
            "Several parts stop working at once; the engine may run poorly.", cause, fix)


# ------------------------------------------------------------ oxygen sensors
SENSORS = [(1, 1, 130), (1, 2, 136), (1, 3, 142), (2, 1, 150), (2, 2, 156), (2, 3, 162)]


def where(bank, sensor):
    if sensor == 1:
        place = "before the catalytic converter"
    elif sensor == 2:
        place = "after the catalytic converter"
    else:
        place = "furthest down the exhaust"
    return "the oxygen sensor of bank %d %s" % (bank, place)


def bs(bank, sensor):
    return "B%d S%d" % (bank, sensor)


def oxygen_sensors():
    for bank, sensor, first in SENSORS:
        w = where(bank, sensor)
        front = sensor == 1
        use = ("It measures the oxygen left in the exhaust so the engine computer can keep the mixture right."
               if front else "It checks how well the catalytic converter cleans the exhaust.")
        phen = ("Higher fuel consumption, rough running or higher emissions."
                if front else "Usually nothing to notice while driving; the catalyst check cannot run.")
        add(p(first), "O2 sensor circuit " + bs(bank, sensor),
            "The engine computer has found a fault in the circuit of %s. %s" % (w, use), phen,
            "A damaged wire or connector, exhaust leaks near the sensor, or a worn sensor.",
            "Check the sensor's connector and wiring and the exhaust for leaks; replace the sensor if it is worn.")
        add(p(first + 1), "O2 sensor low volt " + bs(bank, sensor),
            "The voltage of %s stays low, as with a lean mixture, longer than expected. %s" % (w, use), phen,
            "An air leak into the exhaust before the sensor, a signal wire shorted to ground, a lean engine, or a worn sensor.",
            "Check for exhaust leaks in front of the sensor and for a short in its wiring; replace the sensor if it is worn.")
        add(p(first + 2), "O2 sensor high volt " + bs(bank, sensor),
            "The voltage of %s stays high, as with a rich mixture, or above what the sensor can give. %s" % (w, use), phen,
            "A signal wire shorted to a supply voltage, a rich engine (for example a leaking injector), or a contaminated sensor.",
            "Check the wiring for a short to a supply, check the engine for a rich mixture, then the sensor.")
        add(p(first + 3), "O2 sensor slow " + bs(bank, sensor),
            "The signal of %s switches between lean and rich more slowly than a healthy sensor. %s" % (w, use), phen,
            "An aged or contaminated sensor (oil, coolant or silicone), an exhaust leak near it, or a weak heater.",
            "Check for exhaust leaks and for oil or coolant burning; a slow sensor is usually replaced.")
        add(p(first + 4), "O2 sensor inactive " + bs(bank, sensor),
            "The signal of %s stays still, as if the sensor were cold or disconnected. %s" % (w, use), phen,
            "A broken signal wire or connector, a heater that does not work, or a dead sensor.",
            "Check the connector, the wiring and the heater of the sensor; replace the sensor if it does not switch.")
        add(p(first + 5), "O2 heater circuit " + bs(bank, sensor),
            "The heater of %s does not work as it should, so the sensor takes long to warm up after a cold start." % w,
            "Usually nothing to notice; emissions and fuel use after a cold start may rise.",
            "A blown fuse, a broken heater element, or damaged wiring.",
            "Check the heater's fuse, supply and resistance; a broken heater means replacing the sensor.")
    for bank, sensor, _ in SENSORS:
        add(p((53 if bank == 1 else 59) + sensor - 1), "O2 heater resist " + bs(bank, sensor),
            "The resistance of the heater of %s is outside its expected range." % where(bank, sensor),
            "Usually nothing to notice; emissions after a cold start may rise.",
            "A worn heater element or a poor connection.",
            "Measure the heater's resistance at the connector; replace the sensor if it is wrong.")
    for sensor, side, phen in ((1, "upstream", "Rough running and higher fuel consumption after work on the exhaust or engine."),
                               (2, "downstream", "Usually nothing to notice while driving.")):
        add(p(39 + sensor), "O2 B1 S%d/B2 S%d swapped" % (sensor, sensor),
            "The engine computer finds that the %s oxygen sensors of the two banks seem to be connected the wrong way "
            "round." % side, phen,
            "The two sensors' connectors swapped during a repair, or crossed wiring.",
            "Check that each sensor's connector goes to its own bank's harness.")
    # Air drawn in through an exhaust leak ahead of the sensor makes it read
    # lean, so leaks belong to the stuck-lean codes only; a sensor stuck rich
    # points to the sensor, a real rich mixture or its signal wire.
    stuck_texts = {
        "lean": ("A worn or contaminated sensor, an exhaust leak, or a real lean mixture (for example an intake air "
                 "leak or a weak fuel pump).",
                 "Check for exhaust and intake leaks and the fuel pressure, then the sensor."),
        "rich": ("A contaminated sensor (silicone, coolant or oil burnt in the engine), a real rich mixture (a leaking "
                 "injector, too high a fuel pressure, a purge valve stuck open), or a signal wire shorted to a "
                 "voltage such as the heater's supply.",
                 "Compare the fuel trims and the other oxygen sensors' values: if the mixture is really rich, measure "
                 "the fuel pressure, check the injectors for leaks and pinch the purge valve's hose; otherwise check "
                 "the signal wire for a short to a voltage, then replace the sensor."),
    }
    stuck = [(195, 1, 1), (197, 2, 1), (270, 1, 2), (272, 2, 2), (274, 1, 3), (276, 2, 3)]
    for number, bank, sensor in stuck:
        for offset, side, other in ((0, "lean", "rich"), (1, "rich", "lean")):
            add(p2(number + offset), "O2 stuck %s %s" % (side, bs(bank, sensor)),
                "The signal of %s stays %s and does not follow the engine computer's changes of the mixture towards %s." %
                (where(bank, sensor), side, other),
                "Higher fuel consumption or emissions; sometimes rough running.", *stuck_texts[side])
    for i, (bank, sensor, _) in enumerate(SENSORS):
        add(p2(231 + i), "O2 short to heater " + bs(bank, sensor),
            "The signal wire of %s seems to be connected to its heater circuit, so its readings cannot be trusted." % where(bank, sensor),
            "Higher fuel consumption or rough running.",
            "An internal short in the sensor or melted wiring near the exhaust.",
            "Inspect the sensor's wiring near the exhaust; replace the sensor if the short is inside it.")
        add("P2A0%d" % i, "O2 range/perf " + bs(bank, sensor),
            "The signal of %s is electrically in order but does not fit the engine's conditions." % where(bank, sensor),
            "Higher fuel consumption or emissions.",
            "A worn sensor, an exhaust leak, or a mixture fault in the engine.",
            "Check for exhaust leaks and mixture faults, then replace the sensor if it still reads wrong.")
    wide = [
        (237, "positive current control", "pos current", "open low high"),
        (243, "reference voltage", "ref voltage", "open range low high"),
        (251, "negative current control", "neg current", "open low high"),
    ]
    for first, part, short, kinds in wide:
        kinds = kinds.split()
        for b, bank in enumerate((1, 2)):
            for i, kind in enumerate(kinds):
                code = p2(first + b * len(kinds) + i)
                suffix = {"open": "open", "range": "perf", "low": "low", "high": "high"}[kind]
                add(code, "O2 %s %s B%d S1" % (short, suffix, bank),
                    "The %s circuit of the wide-range oxygen sensor of bank %d, before the catalytic converter, %s. "
                    "The sensor measures the mixture over a wide range." % (part, bank, WIDE_FAULT[kind]),
                    "Higher fuel consumption, rough running or higher emissions.",
                    "Damaged wiring or connector, or a failed sensor.",
                    "Check the sensor's connector and wiring; replace the sensor if the wiring is in order.")


# What the name's last word means, for the description of a wide-range sensor's code.
WIDE_FAULT = {"open": "is open or faulty", "range": "does not perform as it should",
              "low": "reads lower than it should", "high": "reads higher than it should"}


# -------------------------------------------------------- cylinder families
ORDINAL_COILS = "ABCDEFGHIJKL"


def cylinders():
    add(p(200), "Injector circuit/open",
        "The engine computer has found a fault in the circuit of one or more fuel injectors.",
        "Misfire, rough running or loss of power.",
        "A broken wire or connector at an injector, a failed injector, or a fault in the injectors' supply.",
        "Check the injectors' connectors, wiring and resistance.")
    for n in range(1, 13):
        add(p(200 + n), "Injector %d circuit/open" % n,
            "The engine computer has found the circuit of the fuel injector of cylinder %d open or faulty, so that cylinder "
            "may get no fuel." % n,
            "Cylinder %d misfires: rough running, shaking at idle and loss of power." % n,
            "A loose or corroded connector at the injector, a broken wire, or a failed injector coil.",
            "Check the injector's connector and wiring and measure its resistance; replace the injector if it is open.")
        base = 261 + 3 * (n - 1)
        add(p(base), "Injector %d circuit low" % n,
            "The engine computer sees a lower voltage than it expects on the drive circuit of the fuel injector of "
            "cylinder %d." % n,
            "Misfire or rough running on cylinder %d." % n,
            "Injectors are usually switched on their ground side, so an open injector coil, a broken wire or a loose "
            "connector sets this code as often as a control wire shorted to ground; if several injectors report it, "
            "look at their shared fuse or supply.",
            "Check the injector's connector, the supply voltage at it with the ignition on and the injector's "
            "resistance, then the control wire to the computer for a break or a short to ground.")
        add(p(base + 1), "Injector %d circuit high" % n,
            "The engine computer sees a higher voltage or current than it expects on the drive circuit of the fuel "
            "injector of cylinder %d." % n,
            "Misfire or rough running on cylinder %d." % n,
            "A control wire shorted to a supply voltage, or a shorted injector coil that draws too much current; on "
            "injectors switched on their supply side, also an open coil or wire.",
            "Measure the injector's resistance (too low means a shorted injector), then check the control wire for a "
            "short to a supply voltage.")
        add(p(base + 2), "Cyl %d contrib/balance" % n,
            "Cylinder %d adds less (or more) to the engine's turning than the other cylinders." % n,
            "Rough idle, vibration or a misfire feel.",
            "A clogged or leaking injector, low compression, or a valve fault on that cylinder.",
            "Have the injector tested and the compression of the cylinder checked.")
        add(p(300 + n), "Misfire cylinder %d" % n,
            "The engine computer sees that cylinder %d does not always fire. Unburnt fuel then reaches the catalytic "
            "converter and can overheat it." % n,
            "Rough running, shaking at idle, loss of power; a flashing engine lamp means a severe misfire.",
            "A worn spark plug, a failed ignition coil or injector on that cylinder, a vacuum leak, or low compression.",
            "Check the spark plug, the ignition coil (swap it with a neighbor's to see whether the fault moves) and the "
            "injector; if the lamp flashes, drive gently and have it repaired soon.")
        letter = ORDINAL_COILS[n - 1]
        add(p(350 + n), "Ignition coil %s pri/sec" % letter,
            'The engine computer has found a fault in the circuit of ignition coil "%s" (usually the coil of cylinder %d).'
            % (letter, n),
            "Misfire on that cylinder: rough running and loss of power.",
            "A failed coil, a loose connector or damaged wiring.",
            "Check the coil's connector and wiring; swap the coil with a neighbor's to see whether the fault moves.")
        base = 300 + 3 * (n - 1)
        add(p2(base), "Ignition coil %s pri low" % letter,
            'The engine computer sees a lower voltage than it expects on the control circuit of ignition coil "%s" '
            "(usually cylinder %d)." % (letter, n),
            "Misfire on that cylinder: rough running and loss of power.",
            "An open primary winding, a broken wire or loose connector, a missing coil supply (blown fuse or ignition "
            "relay), or a control wire shorted to ground; on coils with their own driver, a failed coil.",
            "With the ignition on, check the coil's supply voltage and ground at its connector, then the control wire "
            "to the computer for a break or a short to ground; swap the coil with a neighbor's to see whether the "
            "fault moves.")
        add(p2(base + 1), "Ignition coil %s pri high" % letter,
            'The engine computer sees a higher voltage or current than it expects on the control circuit of ignition '
            'coil "%s" (usually cylinder %d).' % (letter, n),
            "Misfire on that cylinder: rough running and loss of power.",
            "A control wire shorted to a supply voltage, or a shorted primary winding that draws too much current; on "
            "coils with their own driver, also a broken control wire or a failed coil.",
            "Check the control wire for a short to a supply voltage or a break, then the coil; swap the coil with a "
            "neighbor's to see whether the fault moves.")
        add(p2(base + 2), "Ignition coil %s secondary" % letter,
            'The high-voltage side of ignition coil "%s" (usually cylinder %d) does not work as it should.' % (letter, n),
            "Misfire on that cylinder: rough running and loss of power.",
            "A cracked coil or plug boot, a worn spark plug with a wide gap, or a broken ignition lead.",
            "Check the spark plug, the boot or lead and the coil; replace the worn part.")
        add(p2(335 + n), "Cyl %d above knock limit" % n,
            "The knock sensors hear cylinder %d knocking more than allowed, so the engine computer retards its ignition." % n,
            "Pinging under load, less power, higher fuel consumption.",
            "Fuel of too low an octane rating, carbon deposits, an overheating engine, or a wrong spark plug.",
            "Use the fuel grade the maker asks for; have the cooling and the spark plug of the cylinder checked.")
        add(p(670 + n), "Glow plug %d circuit" % n,
            "The circuit of the glow plug of cylinder %d is faulty, so that cylinder is not pre-heated before a cold start." % n,
            "Hard starting when cold, white smoke and rough running just after starting.",
            "A burnt-out glow plug, a loose connection or a damaged wire.",
            "Measure the glow plug's resistance and check its connection; replace the plug if it is open.")


# ---------------------------------------------------------------- singles
# A mixture too rich: more fuel reaches the cylinders than the air metered
# needs. An intake leak does the opposite, so it is no cause here.
RICH_IDLE = ("A purge valve stuck open (fuel vapor flows in at idle), a leaking injector, too high a fuel pressure (a "
             "stuck regulator or a blocked return), or an air flow or oxygen sensor that reads wrong.")
RICH_LOAD = ("A leaking or dripping injector, too high a fuel pressure, an air flow sensor that reads too high, or an "
             "oxygen sensor that reads wrong.")
RICH_FIX = ("Pinch or unplug the purge valve's hose and watch the fuel trims; then measure the fuel pressure and "
            "check the injectors for leaks, and compare the air flow and oxygen sensors' live values with healthy "
            "ones. Check the oil for a fuel smell.")
RICH_LOAD_FIX = ("Measure the fuel pressure under load and check the injectors for leaks; compare the air flow and "
                 "oxygen sensors' live values with healthy ones. Check the oil for a fuel smell.")
# A mixture too lean: too little fuel for the air metered, or air that is not
# metered. A vacuum leak weighs most at idle, where little air is metered, and
# least at high load, where fuel delivery and air flow measurement come first.
LEAN_IDLE = "An intake or vacuum leak, a weak fuel pump, a dirty air flow sensor."
LEAN_IDLE_FIX = "Look for intake leaks first, then check the fuel pressure and the air flow sensor."
LEAN_LOAD = ("Too little fuel under load: a weak fuel pump, a clogged fuel filter, a faulty pressure regulator or "
             "clogged injectors; or a dirty air flow sensor that reads too low.")
LEAN_LOAD_FIX = ("Measure the fuel pressure and delivery under load first (pump, filter, regulator), then check the "
                 "injectors and compare the air flow sensor's reading with a healthy one at full throttle.")


def singles():
    # Fuel and air metering, auxiliary emission controls (P00xx)
    for bank in (1, 2):
        add(p(7 + bank), "Engine position perf B%d" % bank,
            "The positions of the crankshaft and the bank %d camshafts do not agree as they should, often because the "
            "timing chain has stretched." % bank,
            "Rattling at start, rough running, less power.",
            "A stretched timing chain or worn guides, a jumped tooth, or a faulty cam timing actuator.",
            "Have the valve timing and the timing chain checked.")
    vvt = [(10, "A", 1), (13, "B", 1), (20, "A", 2), (23, "B", 2)]
    for first, cam, bank in vvt:
        which = "intake" if cam == "A" else "exhaust"
        add(p(first), "Cam %s actuator circuit B%d" % (cam, bank),
            "The engine computer has found a fault in the circuit of the variable valve timing actuator of the %s "
            "camshaft (usually) of bank %d." % (which, bank),
            "Rough idle, less power, higher fuel consumption.",
            "A failed oil control solenoid, a loose connector or damaged wiring.",
            "Check the solenoid's connector, wiring and resistance; replace the solenoid if it is open.")
        add(p(first + 1), "Cam %s over-advanced B%d" % (cam, bank),
            "The %s camshaft of bank %d sits further advanced than the engine computer commands, or does not follow "
            "its commands well." % (which, bank),
            "Rough idle, stalling, rattling at start, less power.",
            "Low or dirty engine oil, a sticking oil control valve, a stretched timing chain.",
            "Check the oil level and grade, change the oil if it is old, then have the valve and the timing checked.")
        add(p(first + 2), "Cam %s over-retarded B%d" % (cam, bank),
            "The %s camshaft of bank %d sits further retarded than the engine computer commands." % (which, bank),
            "Rough idle, less power, higher fuel consumption.",
            "Low or dirty engine oil, a sticking oil control valve, a stretched timing chain.",
            "Check the oil level and grade, change the oil if it is old, then have the valve and the timing checked.")
    for i, (bank, sensor) in enumerate([(1, "A"), (1, "B"), (2, "A"), (2, "B")]):
        add(p(16 + i), "CKP/CMP B%d %s correlation" % (bank, sensor),
            "The signals of the crankshaft sensor and camshaft sensor %s of bank %d do not line up as they should." %
            (sensor, bank),
            "Longer cranking, rough running, a rattle at start.",
            "A stretched timing chain or belt, a jumped tooth, or a faulty camshaft timing actuator or sensor.",
            "Have the valve timing and the timing chain or belt checked.")
    for i, (side, bank) in enumerate([("Intake", 1), ("Exhaust", 1), ("Intake", 2), ("Exhaust", 2)]):
        add(p(26 + i), "%s sol B%d range/perf" % (side, bank),
            "The %s valve timing solenoid of bank %d does not move the camshaft as commanded." % (side.lower(), bank),
            "Rough idle, less power.",
            "Low or dirty engine oil, a sticking solenoid.",
            "Check the oil; have the solenoid tested and cleaned or replaced.")
    add(p(39), "Turbo bypass range/perf",
        "The turbo or supercharger bypass valve does not work as commanded.",
        "A fluttering noise on lifting off the pedal, or poor boost.",
        "A sticking or torn valve, a leaking hose.",
        "Check the valve and its hoses.")
    add(p(65), "Air assist inj range/perf",
        "The air that helps atomize the fuel at the injectors is not controlled as it should be.",
        "Rough idle or higher emissions.", "A sticking valve or a leaking hose.", "Check the valve and its hoses.")
    add(p(66), "Air assist inj ckt low",
        "The control circuit of the air-assisted injector valve reads lower than the engine computer expects.",
        "Rough idle or higher emissions.", *drive("low"))
    add(p(67), "Air assist inj ckt high",
        "The control circuit of the air-assisted injector valve reads higher than the engine computer expects.",
        "Rough idle or higher emissions.", *drive("high"))
    add(p(68), "MAP/MAF - TP correlation",
        "The air flow or manifold pressure does not fit the throttle opening: more or less air arrives than the throttle "
        "position allows.",
        "Rough idle, hesitation or a reduced-power mode.",
        "An intake air leak after the throttle, a dirty throttle body, or a faulty air flow or pressure sensor.",
        "Look for intake leaks, clean the throttle body and check the sensors.")
    add(p(69), "MAP - BARO correlation",
        "With the engine stopped, the manifold pressure should equal the outside air pressure, but the two sensors disagree.",
        "Usually little to notice; sometimes poor running.",
        "A faulty pressure sensor, a blocked sensor port or hose.",
        "Compare both readings with the engine off; replace the sensor that is wrong.")
    add(p(87), "Fuel pressure too low",
        "The fuel pressure is lower than the engine computer asks for.",
        "Hard starting, hesitation, loss of power under load, stalling.",
        "A clogged fuel filter, a weak fuel pump, a leak, or a faulty pressure regulator.",
        "Have the fuel pressure measured; replace the filter or the pump as needed.")
    add(p(88), "Fuel pressure too high",
        "The fuel pressure is higher than the engine computer asks for.",
        "Rough running, black smoke or a reduced-power mode.",
        "A sticking pressure regulator, a blocked return line, or a faulty pressure sensor.",
        "Have the fuel pressure measured and the regulator checked.")
    add(p(89), "Fuel press reg 1 perf",
        "The fuel pressure regulator does not hold the pressure the engine computer commands.",
        "Hesitation, stalling or hard starting.", "A sticking regulator or a weak pump.", "Have the fuel pressure and the regulator checked.")
    add(p(93), "Fuel system large leak",
        "The fuel pressure drops fast, which points to a large leak in the high-pressure fuel system.",
        "Fuel smell, the engine stops or will not start. Do not drive on if fuel is leaking.",
        "A broken fuel line or fitting, a leaking injector or pump.",
        "Stop the engine and have the fuel system checked for leaks at once.")
    add(p(94), "Fuel system small leak",
        "The fuel pressure falls more than it should, which points to a small leak in the fuel system.",
        "Fuel smell or hard starting.", "A seeping fitting, line or injector seal.", "Have the fuel system checked for leaks.")
    # Fuel and air metering (P01xx)
    add(p(125), "Too cold for closed loop",
        "The engine takes too long to become warm enough for the engine computer to control the mixture with the oxygen "
        "sensors.",
        "A temperature gauge that stays low, a weak heater, higher fuel consumption.",
        "A thermostat stuck open, a faulty coolant temperature sensor, or low coolant.",
        "Check the coolant level, then the thermostat and the temperature sensor.")
    add(p(126), "Too cold for stable op",
        "The engine does not warm up enough for stable running.",
        "A temperature gauge that stays low and a weak heater.",
        "A thermostat stuck open or a faulty coolant temperature sensor.",
        "Check the thermostat and the temperature sensor.")
    add(p(127), "Intake air temp too high",
        "The air reaching the engine is hotter than it should be.",
        "Less power, pinging under load.",
        "A clogged charge air cooler, a hot air intake path, or a faulty sensor.",
        "Check the charge air cooler and the intake path, then the sensor.")
    add(p(128), "Thermostat below reg temp",
        "The engine stays cooler than the thermostat should keep it, so it warms up too slowly.",
        "A temperature gauge that stays low, a weak heater, higher fuel consumption.",
        "A thermostat stuck open, or a faulty coolant temperature sensor.",
        "Replace the thermostat if the engine warms slowly; check the sensor otherwise.")
    add(p(129), "BARO pressure too low",
        "The measured outside air pressure is lower than is possible, even at high altitude.",
        "Poor running.", "A faulty pressure sensor or its wiring.", "Check the sensor and its wiring.")
    add(p(148), "Fuel delivery error",
        "A diesel engine's fuel system does not deliver the amount of fuel the engine computer asks for.",
        "Loss of power, stalling or hard starting.", "A weak pump, a clogged filter or air in the fuel.",
        "Check the fuel filter and the pump.")
    add(p(149), "Fuel timing error",
        "The injection timing of a diesel engine is not where the engine computer expects it.",
        "Knocking, smoke or loss of power.", "A faulty pump timing device or a timing fault.", "Have the injection timing checked.")
    add(p(168), "Fuel temperature too high",
        "The fuel is hotter than allowed.", "Loss of power or hard starting when hot.",
        "A faulty fuel cooler or return flow, or a faulty sensor.", "Check the fuel cooling and the sensor.")
    add(p(169), "Wrong fuel composition",
        "The fuel does not have the make-up the engine computer expects (for example the ethanol content).",
        "Hard starting or poor running.", "Wrong fuel or a faulty fuel composition sensor.", "Check what fuel was filled and the sensor.")
    for bank, first in ((1, 170), (2, 173)):
        add(p(first), "Fuel trim B%d" % bank,
            "The engine computer has had to correct the mixture of bank %d so much that it reached its limit." % bank,
            "Rough running, hesitation or higher fuel consumption.",
            "Intake air leaks, a faulty air flow sensor, fuel pressure or injector faults.",
            "Check for intake leaks and the fuel pressure, then the air flow sensor.")
        add(p(first + 1), "System too lean B%d" % bank,
            "The engine computer has had to add much more fuel than normal to bank %d: too much air or too little fuel "
            "reaches it." % bank,
            "Hesitation, rough idle, stalling or misfire.",
            "A vacuum or intake air leak, a dirty air flow sensor, a weak fuel pump or clogged filter, clogged injectors.",
            "Look for cracked hoses and intake leaks first, then clean or check the air flow sensor and measure the fuel pressure.")
        add(p(first + 2), "System too rich B%d" % bank,
            "The engine computer has had to take away much more fuel than normal from bank %d: too much fuel or too "
            "little air reaches it." % bank,
            "Black smoke, fuel smell, higher fuel consumption, rough idle.",
            "A leaking injector, too high a fuel pressure (a stuck regulator or a blocked return), a purge valve "
            "stuck open, or an air flow or coolant temperature sensor that reads wrong; a clogged air filter only "
            "rarely, since the air flow sensor meters the air that passes it.",
            "Measure the fuel pressure and check the injectors for leaks; pinch the purge valve's hose and watch the "
            "fuel trims; compare the air flow and coolant sensors' live values with healthy ones. Look at the air "
            "filter last.")
    # Injector circuit (P02xx)
    for n, which in ((1, "first"), (2, "second")):
        add(p(212 + n), "Cold start injector %d" % n, "The circuit of the %s cold start injector is faulty." % which,
            "Hard starting when cold.", "Wiring or injector fault.", "Check the injector and its wiring.")
    add(p(215), "Engine shutoff solenoid", "The solenoid that stops the engine (diesel) does not work as it should.",
        "The engine may not start or may not stop.", "A failed solenoid or its wiring.", "Check the solenoid and its wiring.")
    add(p(216), "Injection timing circuit",
        "The circuit that controls the injection timing is faulty.", "Hard starting, smoke, loss of power.",
        "Wiring or a failed timing control part.", "Check the wiring and the timing control part.")
    add(p(217), "Engine coolant over temp",
        "The engine has become hotter than allowed. Driving on with an overheating engine can damage it badly.",
        "A high temperature gauge, a warning lamp, steam, loss of power.",
        "Low coolant, a leak, a stuck thermostat, a failed fan or water pump.",
        "Stop the engine and let it cool; check the coolant level when cold and have the cooling system checked.")
    add(p(218), "Trans fluid over temp",
        "The automatic transmission's fluid has become hotter than allowed.",
        "A warning lamp, harsh shifting; the transmission may change how it shifts to protect itself.",
        "Towing or hard driving in heat, low fluid, a clogged fluid cooler, slipping clutches.",
        "Let the transmission cool; have the fluid level and the cooler checked.")
    add(p(219), "Engine overspeed",
        "The engine has turned faster than its allowed maximum speed.", "Usually nothing afterwards.",
        "Down-shifting at too high a speed, or a faulty speed signal.", "Avoid over-revving; if it recurs, have the speed sensor checked.")
    add(p(230), "Fuel pump primary circuit",
        "The engine computer has found a fault in the circuit that switches the fuel pump (usually its relay).",
        "The engine does not start, or stalls.", "A failed fuel pump relay, fuse or wiring.", "Check the fuse, the relay and the wiring.")
    add(p(231), "Fuel pump sec ckt low",
        "The supply to the fuel pump itself reads low.", "The engine does not start, or stalls.",
        "A blown fuse, a broken wire or a failed pump.", "Check the fuse, the wiring and the pump.")
    add(p(232), "Fuel pump sec ckt high",
        "The supply to the fuel pump itself reads high, for example when the pump keeps running.", "A pump that keeps running.",
        "A stuck relay or a short to a supply.", "Check the relay and the wiring.")
    add(p(233), "Fuel pump sec intermit",
        "The supply to the fuel pump drops out for moments.", "Stalling or hesitation for moments.",
        "A loose connection or a worn pump.", "Check the connections and the pump.")
    add(p(234), "Turbo/SC overboost",
        "The boost pressure has gone above the limit the engine computer allows.",
        "Surging, then a reduced-power mode.",
        "A sticking wastegate or boost control valve, a leaking control hose, or a faulty boost sensor.",
        "Have the wastegate, its control and the boost sensor checked.")
    add(p(297), "Vehicle overspeed",
        "The car has been driven faster than the speed its engine computer allows.", "The engine limits its power.",
        "Driving above the speed limit set in the car, or a faulty speed signal.", "Drive slower; if it recurs, check the speed sensor.")
    add(p(298), "Engine oil over temp",
        "The engine oil has become hotter than allowed.", "A warning lamp; the engine may limit its power.",
        "Hard driving in heat, low oil, a cooling fault.", "Let the engine cool; check the oil level and the cooling system.")
    add(p(299), "Turbo/SC underboost",
        "The boost pressure stays below what the engine computer asks for.",
        "Loss of power, slow acceleration, sometimes a reduced-power mode.",
        "A leak in the charge air hoses or cooler, a sticking wastegate or vanes, a worn turbocharger.",
        "Have the charge air hoses checked for leaks, then the wastegate or vane control and the turbocharger.")
    # Ignition system or misfire (P03xx)
    add(p(300), "Random/multiple misfire",
        "The engine computer sees misfires on more than one cylinder, or on changing cylinders. Unburnt fuel then "
        "reaches the catalytic converter and can overheat it.",
        "Rough running, shaking, loss of power; a flashing engine lamp means a severe misfire.",
        "Worn spark plugs, a vacuum leak, low fuel pressure, poor fuel, or a fault that affects all cylinders.",
        "Check the spark plugs, the intake for leaks and the fuel pressure; if the lamp flashes, drive gently and have "
        "it repaired soon.")
    add(p(313), "Misfire with low fuel",
        "The engine has misfired while the fuel tank was nearly empty.", "Rough running with a low tank.",
        "The fuel pump drawing air at low level.", "Keep more fuel in the tank; if it recurs, check the fuel pump.")
    add(p(314), "Single cylinder misfire",
        "One cylinder misfires, but the engine computer cannot tell which.", "Rough running.",
        "A worn spark plug, a coil or injector fault.", "Check plugs, coils and injectors.")
    add(p(315), "CKP variation not learned",
        "The engine computer has not learned the small differences of the crankshaft trigger wheel that it needs to "
        "detect misfires exactly.",
        "Usually nothing to notice.", "A new computer, sensor or engine part without the learning procedure.",
        "Have the crankshaft variation learning procedure run.")
    add(p(316), "Misfire on startup",
        "The engine has misfired just after starting, within the first 1000 revolutions.", "Rough running right after the start.",
        "Wet or worn spark plugs, a leaking injector, or low compression.", "Check plugs and injectors.")
    add(p(350), "Ignition coil pri/sec",
        "The engine computer has found a fault in an ignition coil circuit.", "Misfire, rough running.",
        "A failed coil or wiring.", "Check the coils and their wiring.")
    add(p(370), "Timing A high-res signal",
        "The high-resolution timing signal (diesel pump or optical sensor) is faulty.", "Rough running or no start.",
        "A failed sensor or wiring.", "Check the sensor and its wiring.")
    add(p(371), "Timing A too many pulses",
        "The timing signal gives more pulses than it can.", "Rough running.", "Electrical noise or a failed sensor.",
        "Check the sensor and its wiring and shielding.")
    add(p(372), "Timing A too few pulses",
        "The timing signal gives fewer pulses than it should.", "Rough running or stalling.",
        "A damaged trigger wheel or a failed sensor.", "Check the sensor and its trigger.")
    add(p(373), "Timing A erratic pulses",
        "The timing signal gives pulses at irregular moments.", "Rough running.", "A loose connection or a failed sensor.",
        "Check the sensor and its wiring.")
    add(p(374), "Timing A no pulses",
        "No timing signal arrives.", "The engine does not start or stalls.", "A failed sensor or a broken wire.",
        "Check the sensor and its wiring.")
    add(p(380), "Glow plug circuit A",
        "The glow plug circuit of the diesel engine is faulty, so the engine is not pre-heated properly.",
        "Hard starting when cold, white smoke just after starting.",
        "A failed glow plug, relay or control module, or wiring.", "Check the glow plugs, their relay or module and the wiring.")
    add(p(381), "Glow plug lamp circuit",
        "The circuit of the pre-heating lamp on the dashboard is faulty.", "The pre-heating lamp does not light.",
        "A failed lamp or wiring.", "Check the lamp and its wiring.")
    add(p(382), "Glow plug circuit B",
        "The second glow plug circuit of the diesel engine is faulty.", "Hard starting when cold.",
        "A failed glow plug, relay or wiring.", "Check the glow plugs, relay and wiring.")
    add(p(383), "Glow plug module ckt low",
        "The circuit with which the engine computer commands the glow plug control module reads low.",
        "Hard starting when cold.",
        "A command wire shorted to ground or broken, a loose connector, a missing supply or ground of the glow plug "
        "module, or a failed module.",
        "Check the module's fuse, supply and ground, then the command wire for a break or a short to ground.")
    add(p(384), "Glow plug module ckt high",
        "The circuit with which the engine computer commands the glow plug control module reads high.",
        "Hard starting when cold.",
        "A command wire shorted to a supply voltage or broken, or a failed module.",
        "Check the command wire for a short to a supply voltage or a break, then the module.")
    # Auxiliary emission controls (P04xx)
    egr = "the exhaust gas recirculation (EGR), which returns some exhaust into the intake to lower combustion temperatures"
    add(p(400), "EGR A flow",
        "The engine computer has found a fault in the flow of %s." % egr,
        "Pinging under load, rough idle or higher emissions.",
        "A clogged or sticking EGR valve or passage, or a faulty control.", "Have the EGR valve and passages checked and cleaned.")
    add(p(401), "EGR A flow insufficient",
        "Less exhaust gas flows back into the intake than the engine computer commands. The EGR lowers combustion "
        "temperatures and nitrogen oxide emissions.",
        "Pinging (knocking) under load, higher emissions; often nothing else to notice.",
        "Carbon deposits in the EGR valve or passages, a sticking valve, a leaking vacuum hose or a faulty sensor.",
        "Have the EGR valve and its passages cleaned; replace the valve if it sticks.")
    add(p(402), "EGR A flow excessive",
        "More exhaust gas flows back into the intake than commanded, for example because the EGR valve stays open.",
        "Rough idle, stalling, hesitation.", "A valve stuck open by carbon, or a faulty control.",
        "Have the EGR valve cleaned or replaced.")
    add(p(403), "EGR A control circuit",
        "The engine computer has found a fault in the circuit that drives the EGR valve.",
        "Pinging or rough idle.", "A failed valve, connector or wiring.", "Check the valve's connector and wiring, then the valve.")
    add(p(404), "EGR A control range/perf",
        "The EGR valve does not move to the position the engine computer commands.",
        "Rough idle, pinging or stalling.", "Carbon on the valve, a sticking valve.", "Clean or replace the EGR valve.")
    add(p(405), "EGR sensor A circuit low",
        "The signal of the EGR position or pressure sensor stays too low.", "Usually little to notice.",
        "A short to ground, a missing reference voltage or a failed sensor.", "Check the wiring and the sensor.")
    add(p(406), "EGR sensor A circuit high",
        "The signal of the EGR position or pressure sensor stays too high.", "Usually little to notice.",
        "An open wire or a failed sensor.", "Check the wiring and the sensor.")
    add(p(407), "EGR sensor B circuit low",
        "The signal of the second EGR sensor stays too low.", "Usually little to notice.",
        "A short to ground or a failed sensor.", "Check the wiring and the sensor.")
    add(p(408), "EGR sensor B circuit high",
        "The signal of the second EGR sensor stays too high.", "Usually little to notice.",
        "An open wire or a failed sensor.", "Check the wiring and the sensor.")
    add(p(409), "EGR sensor A circuit",
        "The engine computer has found a fault in the circuit of the EGR sensor.", "Usually little to notice.",
        "Wiring or sensor fault.", "Check the wiring and the sensor.")
    add(p(486), "EGR sensor B circuit",
        "The engine computer has found a fault in the circuit of the second EGR sensor.", "Usually little to notice.",
        "Wiring or sensor fault.", "Check the wiring and the sensor.")
    add(p(487), "EGR throttle A circuit",
        "The circuit of the throttle that helps draw exhaust gas into the intake (diesel) is faulty.",
        "Loss of power or higher emissions.", "Wiring or a failed throttle motor.", "Check the wiring and the throttle.")
    add(p(488), "EGR throttle range/perf",
        "The EGR throttle does not move as commanded.", "Loss of power or higher emissions.",
        "Soot on the throttle or a sticking throttle.", "Clean or replace the throttle.")
    add(p(489), "EGR A control ckt low",
        "The engine computer sees a lower voltage than it expects on the drive circuit of the EGR valve.",
        "Pinging or rough idle.", *drive("low", "valve's coil or motor"))
    add(p(490), "EGR A control ckt high",
        "The engine computer sees a higher voltage or current than it expects on the drive circuit of the EGR valve.",
        "Pinging or rough idle.", *drive("high", "valve's coil or motor"))
    sai = "the secondary air injection, which pumps fresh air into the exhaust after a cold start to warm the catalytic converter quickly"
    add(p(410), "SAI system",
        "The engine computer has found a fault in %s." % sai,
        "A pump noise that is missing or does not stop; usually nothing else to notice.",
        "A failed air pump, a sticking valve or a leaking hose.", "Have the pump, the valves and the hoses checked.")
    add(p(411), "SAI incorrect flow",
        "The flow of %s is not what the engine computer expects." % sai, "Usually nothing to notice.",
        "A failed air pump, a stuck check valve or a blocked passage.", "Have the pump, valves and passages checked.")
    for first, valve in ((412, "A"), (415, "B")):
        add(p(first), "SAI valve %s circuit" % valve,
            "The circuit of the secondary air switching valve %s is faulty." % valve, "Usually nothing to notice.",
            "Wiring or a failed valve.", "Check the wiring and the valve.")
        add(p(first + 1), "SAI valve %s circuit open" % valve,
            "The circuit of the secondary air switching valve %s is open." % valve, "Usually nothing to notice.",
            "A broken wire or a failed valve coil.", "Check the connector, the wiring and the valve.")
        add(p(first + 2), "SAI valve %s circuit short" % valve,
            "The circuit of the secondary air switching valve %s is shorted." % valve, "Usually nothing to notice.",
            "A short in the wiring or the valve.", "Check the wiring and the valve.")
    add(p(418), "SAI relay A circuit",
        "The circuit of the relay that switches the secondary air pump is faulty.", "The air pump does not run or does not stop.",
        "A failed relay or wiring.", "Check the relay and its wiring.")
    add(p(419), "SAI relay B circuit",
        "The circuit of the second secondary air pump relay is faulty.", "The air pump does not run or does not stop.",
        "A failed relay or wiring.", "Check the relay and its wiring.")
    for bank in (1, 2):
        add(p(490 + bank), "SAI insufficient flow B%d" % bank,
            "Too little air reaches the exhaust of bank %d from the secondary air injection." % bank,
            "Usually nothing to notice.",
            "A weak air pump, a stuck valve or a blocked passage.", "Have the pump, valve and passages checked.")
    cat = ("The catalytic converter turns harmful exhaust gases into harmless ones; the engine computer checks it by "
           "comparing the oxygen sensors before and after it.")
    for bank, first in ((1, 420), (2, 430)):
        add(p(first), "Cat efficiency low B%d" % bank,
            "The catalytic converter of bank %d no longer cleans the exhaust well enough. %s" % (bank, cat),
            "Usually nothing to notice; sometimes a sulfur smell, a rattle from the converter or less power.",
            "A worn or damaged catalytic converter (often after misfires), an exhaust leak, or a faulty downstream oxygen sensor.",
            "Repair any misfire or mixture fault first, check for exhaust leaks and the downstream sensor; then replace "
            "the converter if it is worn.")
        add(p(first + 1), "Warm-up cat eff low B%d" % bank,
            "The small warm-up catalytic converter of bank %d no longer cleans the exhaust well enough." % bank,
            "Usually nothing to notice.", "A worn converter, an exhaust leak or a faulty oxygen sensor.",
            "Check for leaks and the oxygen sensors, then the converter.")
        add(p(first + 2), "Main cat eff low B%d" % bank,
            "The main catalytic converter of bank %d no longer cleans the exhaust well enough." % bank,
            "Usually nothing to notice.", "A worn converter, an exhaust leak or a faulty oxygen sensor.",
            "Check for leaks and the oxygen sensors, then the converter.")
        add(p(first + 3), "Heated cat eff low B%d" % bank,
            "The electrically heated catalytic converter of bank %d does not clean the exhaust well enough." % bank,
            "Usually nothing to notice.", "A worn converter or a heater fault.", "Check the heater and the converter.")
        add(p(first + 4), "Heated cat temp low B%d" % bank,
            "The heated catalytic converter of bank %d does not reach its working temperature." % bank,
            "Usually nothing to notice.", "A heater fault or wiring.", "Check the heater and its supply.")
        add(p(first + 9), "Cat heater circuit B%d" % bank,
            "The circuit of the catalytic converter's heater of bank %d is faulty." % bank,
            "Usually nothing to notice.", "Wiring or a failed heater.", "Check the heater and its wiring.")
    evap = ("The fuel vapor (EVAP) system catches the vapor from the fuel tank in a charcoal canister and lets the "
            "engine burn it.")
    add(p(440), "EVAP system",
        "The engine computer has found a fault in the fuel vapor system. %s" % evap,
        "Sometimes a fuel smell; usually nothing else.", "A leak, a faulty valve or a faulty sensor.",
        "Check the fuel cap first, then have the system tested for leaks.")
    add(p(441), "EVAP incorrect purge flow",
        "The flow of fuel vapor from the canister into the engine is not what the engine computer commands. %s" % evap,
        "Sometimes rough idle after refueling.", "A sticking purge valve, a blocked or leaking hose.",
        "Check the purge valve and its hoses.")
    add(p(442), "EVAP small leak",
        "The fuel vapor system's leak test has found a small leak. %s" % evap,
        "Usually nothing; sometimes a faint fuel smell.",
        "A loose or worn fuel cap seal, a cracked hose, or a leaking purge or vent valve.",
        "Check that the fuel cap is tight and its seal whole; then have the system smoke-tested for leaks.")
    add(p(443), "EVAP purge valve circuit",
        "The circuit of the valve that lets fuel vapor into the engine is faulty.", "Sometimes rough idle.",
        "A failed valve, connector or wiring.", "Check the valve and its wiring.")
    add(p(444), "EVAP purge circuit open",
        "The circuit of the purge valve is open.", "Usually nothing to notice.",
        "A broken wire or a failed valve coil.", "Check the connector, the wiring and the valve.")
    add(p(445), "EVAP purge circuit short",
        "The circuit of the purge valve is shorted.", "Sometimes rough idle.", "A short in the wiring or the valve.",
        "Check the wiring and the valve.")
    add(p(446), "EVAP vent control circuit",
        "The vent valve of the fuel vapor system does not work as commanded.",
        "Sometimes trouble filling the tank (the pump nozzle clicks off).", "A sticking vent valve, a blocked vent filter, or wiring.",
        "Check the vent valve, its filter and the wiring.")
    add(p(447), "EVAP vent circuit open", "The circuit of the vent valve is open.", "Usually nothing to notice.",
        "A broken wire or a failed valve.", "Check the wiring and the valve.")
    add(p(448), "EVAP vent circuit short", "The circuit of the vent valve is shorted.",
        "Sometimes trouble filling the tank.", "A short in the wiring or the valve.", "Check the wiring and the valve.")
    add(p(449), "EVAP vent sol circuit", "The circuit of the vent valve's solenoid is faulty.",
        "Usually nothing to notice.", "Wiring or a failed solenoid.", "Check the wiring and the solenoid.")
    add(p(455), "EVAP large leak",
        "The fuel vapor system's leak test has found a large leak or no flow at all. %s" % evap,
        "Often a fuel smell.", "A missing or loose fuel cap, a disconnected or cracked hose, a purge valve stuck shut.",
        "Check the fuel cap first; then have the hoses and valves checked.")
    add(p(456), "EVAP very small leak",
        "The fuel vapor system's leak test has found a very small leak. %s" % evap,
        "Usually nothing to notice.", "A worn fuel cap seal, a tiny crack in a hose, or a leaking valve.",
        "Check the fuel cap seal; then have the system smoke-tested.")
    add(p(457), "EVAP leak, fuel cap loose",
        "The leak test has found a leak that points to a loose or missing fuel cap.", "Sometimes a fuel smell.",
        "A fuel cap that is loose, missing or has a worn seal.", "Tighten or replace the fuel cap; the code clears after some drives.")
    add(p(458), "EVAP purge circuit low",
        "The engine computer sees a lower voltage than it expects on the drive circuit of the purge valve.",
        "Usually nothing to notice.", *drive("low", "valve coil"))
    add(p(459), "EVAP purge circuit high",
        "The engine computer sees a higher voltage or current than it expects on the drive circuit of the purge valve.",
        "Usually nothing to notice.", *drive("high", "valve coil"))
    add(p(496), "EVAP high purge flow",
        "More fuel vapor flows into the engine than commanded, for example through a purge valve stuck open.",
        "Rough idle or hard starting just after refueling.", "A purge valve stuck open.", "Check and replace the purge valve.")
    add(p(497), "EVAP low purge flow",
        "Less fuel vapor flows into the engine than commanded.", "Usually nothing; sometimes a fuel smell.",
        "A blocked hose or a purge valve stuck shut.", "Check the hoses and the purge valve.")
    add(p(498), "EVAP vent circuit low",
        "The engine computer sees a lower voltage than it expects on the drive circuit of the vent valve.",
        "Usually nothing to notice.", *drive("low", "valve coil"))
    add(p(499), "EVAP vent circuit high",
        "The engine computer sees a higher voltage or current than it expects on the drive circuit of the vent valve.",
        "Usually nothing to notice.", *drive("high", "valve coil"))
    fan = ("The engine computer switches the electric cooling fan, which keeps the engine and the air conditioning cool "
           "at low speed.")
    for i in range(3):
        add(p(480 + i), "Fan %d control circuit" % (i + 1),
            "The circuit of cooling fan %d is faulty. %s" % (i + 1, fan),
            "The engine runs hot in traffic, or the air conditioning cools poorly at standstill.",
            "A failed fan relay, motor, fuse or wiring.", "Check the fuse, the relay, the fan motor and the wiring.")
    add(p(483), "Fan rationality check", "The cooling fan does not have the effect the engine computer expects.",
        "The engine runs hot in traffic.", "A weak fan motor, a fan that does not run, or a blocked radiator.",
        "Check that the fan runs and that the radiator is clean.")
    add(p(484), "Fan circuit over current", "The cooling fan draws too much current.", "The fan may stop.",
        "A seized or failing fan motor, or a short.", "Check the fan motor and its wiring.")
    add(p(485), "Fan power/ground circuit", "The supply or ground of the cooling fan is faulty.",
        "The engine runs hot in traffic.", "A blown fuse or a broken ground.", "Check the fuse and the ground connection.")
    for i, (fan_no, kind) in enumerate([(1, "low"), (1, "high"), (2, "low"), (2, "high")]):
        add(p(691 + i), "Fan %d circuit %s" % (fan_no, kind),
            "The engine computer sees a %s voltage%s than it expects on the control circuit of cooling fan %d (its "
            "relay or fan module)." % ("lower" if kind == "low" else "higher", "" if kind == "low" else " or current",
                                        fan_no),
            "The engine may run hot in traffic.", *drive(kind, "relay coil"))
    # Speed, idle control and auxiliary inputs (P05xx)
    add(p(500), "Vehicle speed sensor A",
        "The engine computer receives no usable road speed signal.",
        "A speedometer that does not work, erratic shifting, cruise control or ABS warnings.",
        "A failed speed sensor, wiring, or a fault in the module that sends the speed.",
        "Check the speed sensor and its wiring; other modules' codes point to where the signal is lost.")
    add(p(501), "VSS A range/perf",
        "The road speed signal does not fit the engine speed and gear, or jumps.",
        "An erratic speedometer or shifting.", "A failed sensor, a loose connection or wrong tire sizes.",
        "Check the sensor, its connection and the tire sizes.")
    add(p(502), "VSS A circuit low input",
        "The road speed signal stays too low, as if the car were standing while it drives.",
        "A speedometer that reads zero.", "A broken wire, a short to ground or a failed sensor.", "Check the wiring and the sensor.")
    add(p(503), "VSS A erratic/high",
        "The road speed signal drops out, jumps or reads too high.", "A jumping speedometer.",
        "A loose connection, electrical noise or a failed sensor.", "Check the connection and the sensor.")
    add(p(504), "Brake sw A/B correlation",
        "The two signals of the brake pedal switch disagree.", "Cruise control does not work; sometimes the brake lamps stay on or off.",
        "A misadjusted or failed brake switch, or wiring.", "Check the brake lamps, then adjust or replace the switch.")
    add(p(505), "Idle air control system",
        "The engine computer cannot hold the idle speed it wants.", "Idle too high or too low, stalling.",
        "A dirty throttle body or idle valve, an air leak, or a failed idle control part.",
        "Clean the throttle body or idle valve and look for air leaks.")
    add(p(506), "Idle RPM too low",
        "The idle speed stays below what the engine computer wants.", "Low, rough idle or stalling.",
        "A dirty throttle body or idle valve, or a high load from the alternator or air conditioning.",
        "Clean the throttle body or idle valve.")
    add(p(507), "Idle RPM too high",
        "The idle speed stays above what the engine computer wants.", "High idle, the car creeps strongly in gear.",
        "An air leak after the throttle, a sticking throttle or idle valve.",
        "Look for vacuum leaks and clean the throttle body or idle valve.")
    add(p(508), "IAC circuit low",
        "The engine computer sees a lower voltage than it expects on the circuit of the idle air control valve.",
        "Idle problems or stalling.", *drive("low", "valve's coil"))
    add(p(509), "IAC circuit high",
        "The engine computer sees a higher voltage or current than it expects on the circuit of the idle air control "
        "valve.", "Idle problems or stalling.", *drive("high", "valve's coil"))
    add(p(510), "Closed throttle switch",
        "The switch that reports a fully closed throttle does not work as it should.", "Idle problems.",
        "A misadjusted or failed switch.", "Check and adjust the switch.")
    add(p(511), "Idle air control circuit", "The circuit of the idle air control valve is faulty.",
        "Idle problems or stalling.", "Wiring or a failed valve.", "Check the wiring and the valve.")
    add(p(512), "Starter request circuit",
        "The circuit that asks the engine computer to start the engine is faulty.", "The engine may not crank.",
        "A faulty ignition switch or start button, or wiring.", "Check the switch and its wiring.")
    add(p(513), "Invalid immobilizer key",
        "The engine computer does not accept the key as one of the car's own, so the immobilizer keeps the engine from "
        "running.",
        "The engine does not start, or starts and dies at once.",
        "A key that is not programmed to the car, a weak key battery or transponder, or an immobilizer fault.",
        "Try the spare key; have the key programmed or the immobilizer checked.")
    add(p(515), "Battery temp circuit",
        "The circuit of the battery temperature sensor is faulty.", "Charging may not adapt to temperature.",
        "Wiring or a failed sensor.", "Check the wiring and the sensor.")
    add(p(516), "Battery temp circuit low", "The battery temperature signal stays too low.",
        "Charging may not adapt to temperature.", "A short to ground or a failed sensor.", "Check the wiring and the sensor.")
    add(p(517), "Battery temp circuit high", "The battery temperature signal stays too high.",
        "Charging may not adapt to temperature.", "An open wire or a failed sensor.", "Check the wiring and the sensor.")
    add(p(524), "Oil pressure too low",
        "The engine's oil pressure is lower than it must be. Running an engine without oil pressure destroys it quickly.",
        "The oil pressure lamp lights; there may be ticking or knocking noises.",
        "Low oil level, wrong oil, a worn oil pump or bearings, or a faulty pressure sensor.",
        "Stop the engine as soon as it is safe and check the oil level; do not drive on until the cause is found.")
    add(p(534), "A/C refrigerant loss",
        "The air conditioning has lost refrigerant.", "The air conditioning cools poorly or not at all.",
        "A leak in the air conditioning system.", "Have the system checked for leaks and refilled.")
    add(p(540), "Intake heater A circuit",
        "The circuit of the intake air heater (diesel cold start aid) is faulty.", "Hard starting when cold, white smoke.",
        "A failed heater, relay or wiring.", "Check the heater, relay and wiring.")
    for bank, first in ((1, 544), (2, 547)):
        add(p(first), "EGT sensor circuit B%d" % bank,
            "The circuit of the exhaust temperature sensor of bank %d is faulty." % bank,
            "Usually little to notice; particulate filter cleaning may not run.", "Wiring or a failed sensor.",
            "Check the wiring and the sensor.")
        add(p(first + 1), "EGT sensor low B%d" % bank,
            "The exhaust temperature signal of bank %d stays too low." % bank, "Usually little to notice.",
            "A short to ground or a failed sensor.", "Check the wiring and the sensor.")
        add(p(first + 2), "EGT sensor high B%d" % bank,
            "The exhaust temperature signal of bank %d stays too high." % bank, "Usually little to notice.",
            "An open wire or a failed sensor.", "Check the wiring and the sensor.")
    add(p(560), "System voltage",
        "The car's supply voltage is not what the engine computer expects.",
        "Dim lights, hard starting, warning lamps.", "A weak battery, a charging fault, or poor battery or ground connections.",
        "Have the battery and the charging system tested and clean the battery terminals.")
    add(p(561), "System voltage unstable", "The supply voltage changes more than it should.",
        "Flickering lights, warning lamps coming and going.", "Loose battery terminals, a failing alternator or regulator.",
        "Check the battery terminals and have the charging system tested.")
    add(p(562), "System voltage low",
        "The supply voltage is lower than it should be while the engine runs.",
        "Dim lights, hard starting, the battery lamp may light.",
        "A weak alternator, a slipping drive belt, a worn battery or poor connections.",
        "Have the battery and the alternator tested; check the drive belt and the terminals.")
    add(p(563), "System voltage high",
        "The supply voltage is higher than it should be.", "Very bright lights, bulbs failing early.",
        "A faulty voltage regulator in the alternator.", "Have the charging system tested.")
    cruise = [("multi-function input \"A\" circuit", 564), ("on signal", 565), ("off signal", 566),
              ("resume signal", 567), ("set signal", 568), ("coast signal", 569), ("accelerate signal", 570)]
    for part, number in cruise:
        add(p(number), "Cruise " + part.replace('multi-function input "A" circuit', "multi-func A ckt"),
            "The cruise control's %s is faulty or not plausible." % part.replace('"', ""),
            "The cruise control does not work or does not respond to that button.",
            "A failed switch, a loose connector in the steering wheel, or wiring.", "Check the switch and its wiring.")
    add(p(571), "Brake sw A circuit", "The circuit of the brake pedal switch is faulty.",
        "The cruise control does not work; the brake lamps may not work.", "A failed or misadjusted switch, or wiring.",
        "Check the brake lamps and the switch.")
    add(p(572), "Brake sw A circuit low", "The brake pedal switch signal stays low.",
        "The cruise control does not work; the brake lamps may not light.", "A blown fuse, open wire or failed switch.",
        "Check the fuse, the switch and the wiring.")
    add(p(573), "Brake sw A circuit high", "The brake pedal switch signal stays high.",
        "The cruise control does not work; the brake lamps may stay on.", "A stuck switch or a short to a supply.",
        "Check the switch and the wiring.")
    add(p(574), "Cruise speed too high",
        "The cruise control has switched off because the speed went above its limit.", "The cruise control switches off.",
        "Driving faster than the cruise control allows.", "Nothing to repair if this happened while driving fast.")
    add(p(575), "Cruise input circuit", "An input circuit of the cruise control is faulty.",
        "The cruise control does not work.", "A failed switch or wiring.", "Check the switches and wiring.")
    add(p(580), "Cruise multi-func A low", "The cruise control switch signal stays low.",
        "The cruise control does not work.", "A short to ground or a failed switch.", "Check the switch and wiring.")
    add(p(581), "Cruise multi-func A high", "The cruise control switch signal stays high.",
        "The cruise control does not work.", "An open wire or a failed switch.", "Check the switch and wiring.")
    # Computer and output circuits (P06xx)
    module = ("A fault inside a control module is rare; first rule out a bad supply or ground, then the module may need "
              "new software or replacing.")
    add(p(600), "Serial communication link",
        "A control module cannot communicate over its data link as it should.", "Other warning lamps or codes may appear.",
        "Wiring of the data link, a connector, or a faulty module.", "Check the data link wiring and connectors.")
    add(p(601), "Memory checksum error",
        "The engine computer has found an error in its own program memory.", "The engine may run poorly or not start.",
        "Corrupted software or a failed module.", "Have the module reprogrammed; replace it if the error returns. " + module)
    add(p(602), "Module programming error",
        "The engine computer is not programmed, or its programming is incomplete.", "The engine may not start.",
        "An interrupted software update, or a new module not yet programmed.", "Have the module programmed.")
    add(p(603), "Keep alive memory error",
        "The engine computer has lost the values it keeps while the ignition is off (learned values).",
        "Slightly rough running until it has learned again.", "A disconnected battery, a poor supply or a module fault.",
        "Usually nothing to do after the battery was disconnected; if it recurs, check the module's permanent supply.")
    add(p(604), "Module RAM error",
        "The engine computer has found an error in its working memory.", "The engine may run poorly or stall.",
        "A failed module or a poor supply.", module)
    add(p(605), "Module ROM error",
        "The engine computer has found an error in its read-only memory.", "The engine may run poorly or not start.",
        "A failed module.", module)
    add(p(606), "Control module processor",
        "The engine computer has found a fault in its own processor.", "Stalling, poor running, a reduced-power mode.",
        "A failed module, or a poor supply or ground.", module)
    add(p(607), "Module performance",
        "The engine computer finds that it does not work as it should.", "Poor running or a reduced-power mode.",
        "A poor supply or ground, or a failed module.", module)
    add(p(608), "Module VSS output A",
        "The road speed output that the engine computer sends to other parts is faulty.", "A speedometer that does not work.",
        "Wiring or a module fault.", "Check the wiring of the speed output.")
    add(p(609), "Module VSS output B",
        "The second road speed output of the engine computer is faulty.", "Other parts do not get the road speed.",
        "Wiring or a module fault.", "Check the wiring of the speed output.")
    add(p(610), "Vehicle options error",
        "The engine computer's stored vehicle options do not match the car.", "Some functions may not work.",
        "A module from another car or a wrong setup.", "Have the module's options set up for this car.")
    add(p(611), "Injector module perf",
        "The injector control module does not work as it should.", "Poor running or stalling.",
        "A poor supply or a failed module.", "Check the module's supply; replace it if it is faulty.")
    add(p(612), "Injector module relay",
        "The relay that supplies the injector control module is faulty.", "The engine may not start.",
        "A failed relay or wiring.", "Check the relay and its wiring.")
    add(p(613), "TCM processor", "The transmission computer has found a fault in its own processor.",
        "Harsh shifting or limp mode.", "A poor supply or a failed module.", module)
    add(p(614), "ECM / TCM incompatible", "The engine and transmission computers do not belong together.",
        "The engine may not start or the transmission may not shift well.", "A replaced module of the wrong kind.",
        "Fit or program matching modules.")
    add(p(618), "Alt fuel KAM error",
        "The alternative fuel control module (of a gas or other alternative fuel system) has lost the values it "
        "keeps while switched off.", "Poor running on the alternative fuel.",
        "A supply interruption or a failed module.", "Check its supply.")
    add(p(619), "Alt fuel RAM/ROM error",
        "The alternative fuel control module (of a gas or other alternative fuel system) has found an error in its "
        "memory.", "Poor running on the alternative fuel.", "A failed module.",
        "Have the module checked.")
    add(p(620), "Generator control circuit",
        "The circuit through which the engine computer controls the alternator is faulty.",
        "The battery lamp lights; the battery may run flat.", "Wiring or a failed alternator regulator.",
        "Have the charging system tested.")
    add(p(621), "Generator lamp L circuit",
        "The circuit of the alternator's lamp (L) terminal is faulty.", "The battery lamp may light or not work.",
        "Wiring or a failed regulator.", "Have the charging system tested.")
    add(p(622), "Generator field F circuit",
        "The circuit of the alternator's field (F) terminal is faulty.", "The battery may not charge.",
        "Wiring or a failed regulator.", "Have the charging system tested.")
    add(p(630), "VIN not programmed - ECM",
        "The engine computer does not hold this car's identification number (VIN), or holds one that does not fit.", "Usually nothing to notice.",
        "A new or swapped module.", "Have the VIN programmed into the module.")
    add(p(631), "VIN not programmed - TCM",
        "The transmission computer does not hold this car's identification number (VIN), or holds one that does not "
        "fit.", "Usually nothing to notice.",
        "A new or swapped module.", "Have the VIN programmed into the module.")
    add(p(633), "Key not programmed - ECM",
        "No key has been programmed to the engine computer's immobilizer.", "The engine does not start.",
        "A new module or immobilizer.", "Have the keys programmed to the car.")
    add(p(638), "Throttle range/perf B1",
        "The electric throttle does not reach the position the engine computer commands.",
        "Poor response to the pedal, high or low idle, or a reduced-power mode.",
        "A dirty or sticking throttle body, or a failed throttle motor.", "Clean the throttle body; replace it if it still sticks.")
    add(p(639), "Throttle range/perf B2",
        "The second electric throttle does not reach the position the engine computer commands.",
        "Poor response to the pedal or a reduced-power mode.", "A dirty or sticking throttle body, or a failed motor.",
        "Clean the throttle body; replace it if it still sticks.")
    add(p(640), "Intake heater control ckt",
        "The circuit that controls the intake air heater is faulty.", "Hard starting when cold.",
        "A failed relay or wiring.", "Check the relay and the wiring.")
    add(p(650), "MIL control circuit",
        "The circuit of the engine warning lamp is faulty, so the lamp may not show faults.",
        "The engine lamp does not light when the ignition is switched on, or stays on.",
        "A failed bulb or LED, wiring, or the instrument cluster.", "Check the lamp at ignition-on and its circuit.")
    add(p(654), "Engine RPM output circuit",
        "The engine speed output of the engine computer (for example to the rev counter) is faulty.",
        "A rev counter that does not work.", "Wiring or a module fault.", "Check the wiring of the output.")
    add(p(655), "Engine hot lamp circuit",
        "The circuit of the engine overheating lamp is faulty.", "The overheating lamp may not work.",
        "Wiring or a lamp fault.", "Check the lamp and its wiring.")
    add(p(656), "Fuel level output circuit",
        "The fuel level output of the engine computer is faulty.", "A fuel gauge that reads wrong.",
        "Wiring or a module fault.", "Check the wiring of the output.")
    add(p(670), "Glow plug module circuit",
        "The circuit of the glow plug control module is faulty.", "Hard starting when cold.", "Wiring or a failed module.",
        "Check the module and its wiring.")
    add(p(688), "PCM relay sense ckt/open",
        "The engine computer cannot sense the output of its main power relay.", "The engine may not start.",
        "A failed relay or wiring.", "Check the relay and the wiring.")
    # Transmission (P07xx - P09xx)
    tcs = "The transmission computer has found a fault and has asked for the engine warning lamp."
    add(p(700), "Trans control MIL request",
        tcs + " The transmission computer holds its own, more exact code.",
        "Harsh or missing shifts, or the transmission stays in one gear (limp mode).",
        "Any fault the transmission computer has found.", "Read the transmission computer's own codes to find the cause.")
    add(p(701), "Trans control range/perf",
        "The transmission control system does not work as it should.", "Harsh or erratic shifting.",
        "A fault in a sensor, solenoid or the transmission computer.", "Read the transmission computer's own codes.")
    add(p(702), "Trans control electrical",
        "The transmission control system has an electrical fault.", "Harsh shifting or limp mode.",
        "Wiring, a connector or a module supply.", "Check the transmission's connectors and wiring.")
    add(p(703), "Brake sw B circuit",
        "The brake switch signal that the transmission uses is faulty.",
        "The torque converter clutch may not release; the selector may not leave Park.",
        "A failed or misadjusted switch, or wiring.", "Check the brake switch and its wiring.")
    add(p(704), "Clutch switch circuit",
        "The clutch pedal switch circuit is faulty.", "The engine may not crank; the cruise control may not work.",
        "A failed or misadjusted switch, or wiring.", "Check the clutch switch and its wiring.")
    add(p(719), "Brake sw B circuit low", "The brake switch signal that the transmission uses stays low.",
        "The torque converter clutch may not release.", "A short to ground or a failed switch.", "Check the switch and wiring.")
    add(p(724), "Brake sw B circuit high", "The brake switch signal that the transmission uses stays high.",
        "The torque converter clutch may not engage.", "A stuck switch or a short to a supply.", "Check the switch and wiring.")
    ratio = ("The transmission computer compares input and output shaft speeds; in this gear they do not match the "
             "gear's ratio, which means the gear slips.")
    add(p(729), "Gear 6 incorrect ratio", ratio.replace("this gear", "6th gear"),
        "Slipping, flaring engine speed or harsh shifts.", "Low or worn fluid, worn clutches, a sticking valve or solenoid.",
        "Check the fluid level and condition; have the transmission checked.")
    add(p(730), "Incorrect gear ratio", ratio.replace("in this gear", "in the engaged gear"),
        "Slipping, flaring engine speed or harsh shifts.", "Low or worn fluid, worn clutches, a sticking valve or solenoid.",
        "Check the fluid level and condition; have the transmission checked.")
    for i, gear in enumerate(["1st gear", "2nd gear", "3rd gear", "4th gear", "5th gear", "reverse"]):
        add(p(731 + i), "%s incorrect ratio" % (gear[0].upper() + gear[1:]), ratio.replace("this gear", gear),
            "Slipping, flaring engine speed or harsh shifts.",
            "Low or worn fluid, worn clutches or bands, a sticking valve or solenoid.",
            "Check the fluid level and condition; have the transmission checked.")
    solenoid_text = {
        "circuit": ("{N} circuit", "The transmission computer has found a fault in the circuit of {what}.",
                    "A failed solenoid, a connector or wiring inside or outside the transmission."),
        "stuckoff": ("{N} stuck off", "{What} does not do what the transmission computer commands, as if it stayed off.",
                     "A sticking solenoid or valve, dirty or low fluid."),
        "stuckon": ("{N} stuck on", "{What} seems to stay on although the transmission computer switched it off.",
                    "A sticking solenoid or valve, dirty fluid."),
        "electrical": ("{N} electrical", "{What} has an electrical fault.", "A failed solenoid, a short or an open wire."),
        "intermittent": ("{N} intermittent", "The circuit of {what} drops out for moments.",
                         "A loose connector or worn wiring."),
    }
    solenoids = [(p(740), "TCC sol", "the torque converter clutch (lock-up) solenoid",
                  "The lock-up clutch does not engage or release: higher fuel use, engine speed too high at cruise, or "
                  "stalling when stopping."),
                 (p(745), "PC sol A", 'the pressure control solenoid "A"',
                  "Harsh or soft, slipping shifts; limp mode."),
                 (p(775), "PC sol B", 'the pressure control solenoid "B"',
                  "Harsh or soft, slipping shifts in the gears it serves; limp mode."),
                 (p(795), "PC sol C", 'the pressure control solenoid "C"',
                  "Harsh or soft, slipping shifts in the gears it serves; limp mode."),
                 (p2(713), "PC sol D", 'the pressure control solenoid "D"',
                  "Harsh or soft, slipping shifts in the gears it serves; limp mode.")]
    for i, letter in enumerate("ABCDE"):
        solenoids.append((p(750 + 5 * i), "Shift sol %s" % letter, 'shift solenoid "%s"' % letter,
                          "Missing or wrong gears, harsh shifting, or limp mode."))
    # The lock-up clutch that stays off cannot stall the engine; one that stays on can.
    tcc = {"stuckoff": "The lock-up clutch does not engage: higher fuel use, engine speed too high at steady cruise, "
                       "a transmission that runs hot.",
           "stuckon": "The lock-up clutch stays engaged: the engine shudders, or stalls when the car comes to a stop."}
    # A lock-up clutch that will not hold is judged by the slip between engine
    # and turbine speed, so the code also sets for a worn clutch in the
    # converter; the solenoid's electrical faults set the circuit codes.
    tcc_off = ("TCC perf or stuck off",
               "The transmission computer commands the torque converter clutch (lock-up) to engage, but the engine "
               "still turns faster than the transmission's input: the clutch slips or does not engage.",
               "A worn or glazed converter clutch that slips, low, old or burnt fluid, a sticking lock-up valve or "
               "solenoid in the valve body, or worn seals that lose the clutch's apply pressure.",
               "Check the fluid level and condition (a burnt smell or debris points to a worn clutch); compare the "
               "engine and input speeds with lock-up commanded. Have the valve body's lock-up valve and solenoid "
               "checked, and the converter replaced if its clutch slips.")
    for first, name, what, phen in solenoids:
        for i, kind in enumerate(("circuit", "stuckoff", "stuckon", "electrical", "intermittent")):
            felt = tcc.get(kind, phen) if first == p(740) else phen
            title, desc, cause = solenoid_text[kind]
            title = title.format(N=name)
            desc = desc.format(what=what, What=what[0].upper() + what[1:])
            fix = "Check the fluid level and condition, the transmission's connector and the solenoid's resistance."
            if first == p(740) and kind == "circuit":
                title += "/open"
            if first == p(740) and kind == "stuckoff":
                title, desc, cause, fix = tcc_off
            add(next_code(first, i), title, desc, felt, cause, fix)
    add(p(780), "Shift error", "A gear change did not happen as commanded.", "Harsh, late or missing shifts.",
        "Low fluid, a sticking solenoid or valve, worn clutches.", "Check the fluid; have the transmission checked.")
    for i, shift in enumerate(("1-2", "2-3", "3-4", "4-5")):
        add(p(781 + i), "%s shift" % shift, "The %s gear change did not happen as commanded." % shift,
            "Harsh, late or missing %s shift." % shift, "Low fluid, a sticking solenoid or valve, worn clutches.",
            "Check the fluid; have the transmission checked.")
    add(p(785), "Shift/timing solenoid", "The shift timing solenoid does not work as it should.",
        "Harsh shifts.", "A failed solenoid or wiring.", "Check the solenoid and its wiring.")
    add(p(850), "Park/neutral switch ckt",
        "The switch that tells whether the transmission is in Park or Neutral gives a faulty signal.",
        "The engine may not crank, or idle speed changes when selecting a gear.", "A misadjusted or failed switch, or wiring.",
        "Check the switch's adjustment and wiring.")
    # P2xxx
    add(p2(0), "NOx trap eff low B1",
        "The nitrogen oxide trap of bank 1 no longer stores and cleans nitrogen oxides well enough.",
        "Usually nothing to notice.", "A worn or sulfur-poisoned trap, or a sensor fault.", "Have the after-treatment checked.")
    add(p2(1), "NOx trap eff low B2",
        "The nitrogen oxide trap of bank 2 no longer stores and cleans nitrogen oxides well enough.",
        "Usually nothing to notice.", "A worn or sulfur-poisoned trap, or a sensor fault.", "Have the after-treatment checked.")
    for bank, number in ((1, 2), (2, 3)):
        add(p2(number), "DPF efficiency low B%d" % bank,
            "The diesel particulate filter of bank %d lets too much soot through, for example because it is cracked." % bank,
            "Sometimes black smoke from the tailpipe.", "A cracked or removed filter, or a faulty pressure sensor or hose.",
            "Have the filter and its pressure sensor checked.")
    for i, (state, bank) in enumerate([("open", 1), ("open", 2), ("closed", 1), ("closed", 2)]):
        add(p2(4 + i), "IMRC stuck %s B%d" % (state, bank),
            "The flaps that change the length of the intake runners of bank %d stay %s." % (bank, state),
            "A little less power at some engine speeds.", "A sticking flap or carbon deposits, or a failed actuator.",
            "Have the flaps and their actuator checked.")
    for i, (kind, bank) in enumerate([("circuit/open", 1), ("circuit low", 1), ("circuit high", 1),
                                      ("circuit/open", 2), ("circuit low", 2), ("circuit high", 2)]):
        level = kind.split()[-1]
        if level in ("low", "high"):
            desc = ("The engine computer sees a %s voltage%s than it expects on the control circuit of the intake "
                    "runner flaps' actuator of bank %d." % ("lower" if level == "low" else "higher",
                                                            "" if level == "low" else " or current", bank))
            cause, fix = drive(level, "actuator's coil or motor")
        else:
            desc = "The control circuit of the intake runner flaps' actuator of bank %d is open or faulty." % bank
            cause, fix = ("A broken wire or loose connector, a failed actuator, or a fault in its supply.",
                          "Check the actuator's connector, supply and wiring, then the actuator.")
        add(p2(8 + i), "IMRC %s B%d" % (kind, bank), desc, "A little less power at some engine speeds.", cause, fix)
    cams = [(88, "A", 1), (90, "B", 1), (92, "A", 2), (94, "B", 2)]
    for first, cam, bank in cams:
        for i, level in enumerate(("low", "high")):
            add(p2(first + i), "Cam %s control ckt %s B%d" % (cam, level, bank),
                'The engine computer sees a %s voltage%s than it expects on the control circuit of the "%s" camshaft '
                "timing actuator (oil control solenoid) of bank %d." %
                ("lower" if level == "low" else "higher", "" if level == "low" else " or current", cam, bank),
                "Rough idle, less power.", *drive(level, "solenoid coil"))
    # An exhaust leak ahead of the downstream sensor draws in air and makes it
    # read lean: a cause of the lean code, never of the rich one.
    post_cat = {
        "lean": ("An exhaust leak, a mixture fault, a worn catalyst or oxygen sensor.",
                 "Check for exhaust leaks and mixture faults, then the sensors."),
        "rich": ("A rich mixture from the engine (a leaking injector, too high a fuel pressure, a purge valve stuck "
                 "open), an upstream oxygen sensor that reads lean so the mixture is made richer, a contaminated "
                 "downstream sensor, or its signal wire shorted to a voltage.",
                 "Compare the fuel trims and both oxygen sensors' live values; measure the fuel pressure and check the "
                 "injectors and the purge valve; replace the sensor that reads wrong."),
    }
    for i, (kind, bank) in enumerate([("lean", 1), ("rich", 1), ("lean", 2), ("rich", 2)]):
        add(p2(96 + i), "Post-cat trim too %s B%d" % (kind, bank),
            "The downstream oxygen sensor of bank %d shows a mixture after the catalytic converter that stays too %s, "
            "even after the engine computer's correction." % (bank, kind),
            "Usually nothing to notice; sometimes higher fuel consumption.", *post_cat[kind])
    throttle = [
        (104, "Throttle forced idle",
         "Because of a fault, the engine computer holds the engine at idle.",
         "The engine only idles and does not respond to the pedal."),
        (105, "Throttle forced shutdown",
         "Because of a serious throttle fault, the engine computer stops the engine.", "The engine stops or will not run."),
        (106, "Throttle limited power",
         "Because of a throttle fault, the engine computer limits the engine's power.",
         "Little power; the car drives in a reduced-power mode."),
        (107, "Throttle module processor",
         "The throttle actuator control module, the processor that drives the electric throttle, has found a fault "
         "in itself. On most cars this module is part of the engine computer.",
         "A reduced-power mode, or the engine only idles.",
         "A fault inside the throttle control module or the engine computer that holds it; sometimes a poor supply "
         "or ground of the module, or a supply that dropped during cranking, that upset its self-test. The throttle "
         "body itself is not the cause.",
         "Check the module's fuses, supply voltage and grounds and the battery; look for a software update. If the "
         "code returns after clearing, the module (on most cars the engine computer) is replaced or repaired."),
        (108, "Throttle module perf",
         "The throttle actuator control module, which drives the electric throttle (on most cars part of the engine "
         "computer), finds that its own control does not work as it should.",
         "A reduced-power mode.",
         "A fault inside the throttle control module or the engine computer, a poor supply or ground of the module, "
         "or a supply that drops; a throttle body that sticks can add to it.",
         "Check the module's supply and grounds and look for a software update; read the other stored codes. If the "
         "code returns with the supply in order, the module (on most cars the engine computer) is replaced."),
        (109, "TP sensor A minimum stop",
         "The throttle does not reach its learned closed position.", "High or unstable idle."),
        (110, "Throttle limited RPM",
         "Because of a throttle fault, the engine computer limits the engine speed.", "The engine does not rev freely."),
        (111, "Throttle stuck open",
         "The electric throttle stays more open than commanded.", "High idle, the car pulls harder than asked."),
        (112, "Throttle stuck closed",
         "The electric throttle stays more closed than commanded.", "Low power, stalling."),
        (118, "Throttle motor current",
         "The throttle motor draws a current out of the range that fits its work.", "A reduced-power mode."),
        (119, "Throttle body range/perf",
         "The throttle body does not reach the positions the engine computer commands.",
         "Poor response to the pedal, unstable idle, a reduced-power mode."),
    ]
    for number, name, desc, phen, *own in throttle:
        add(p2(number), name, desc, phen,
            *(own or ("A dirty or sticking throttle body, a failed throttle motor or sensor, or wiring.",
                      "Clean the throttle body and check its connector; have the throttle and pedal sensors tested.")))
    pairs = [("A", "B"), ("A", "C"), ("B", "C"), ("D", "E"), ("D", "F"), ("E", "F")]
    for i, (a, b) in enumerate(pairs):
        add(p2(135 + i), "TP sensor %s/%s correlation" % (a, b),
            'The two position signals "%s" and "%s" of the throttle or accelerator pedal disagree. The engine computer '
            "compares them for safety." % (a, b),
            "Poor response to the pedal, or a reduced-power mode.",
            "A worn sensor track, a poor connection, or a failed throttle body or pedal.",
            "Check the connector of the throttle body or pedal; replace the part whose sensor is faulty.")
    add(p2(176), "Throttle idle not learned",
        "The engine computer has not learned the closed position of the electric throttle.", "Unstable or high idle.",
        "A cleaned or replaced throttle body or a disconnected battery without the learning.",
        "Have the throttle learning procedure run.")
    for i, (kind, bank, when) in enumerate([("lean", 1, "off idle"), ("rich", 1, "off idle"), ("lean", 2, "off idle"),
                                            ("rich", 2, "off idle")]):
        add(p2(177 + i), "Too %s %s B%d" % (kind, when, bank),
            "The mixture of bank %d is too %s when the engine runs above idle, and the engine computer has reached its "
            "correction limit." % (bank, kind),
            "Hesitation, poor power or higher fuel consumption.",
            "A dirty air flow sensor, a weak fuel pump or an intake leak." if kind == "lean"
            else "A leaking injector, high fuel pressure, an air flow sensor that reads too high, or a purge valve "
                 "that stays open.",
            "Check the air flow sensor, the fuel pressure and the intake for leaks." if kind == "lean"
            else RICH_FIX)
    add(p2(181), "Cooling system perf",
        "The engine's temperature does not behave as the engine computer expects.",
        "A temperature gauge that stays low or climbs high, a weak heater.",
        "A faulty thermostat, low coolant or a failed fan.", "Check the coolant, the thermostat and the fan.")
    for i, (kind, bank, when) in enumerate([("lean", 1, "at idle"), ("rich", 1, "at idle"), ("lean", 2, "at idle"),
                                            ("rich", 2, "at idle"), ("lean", 1, "at higher load"), ("rich", 1, "at higher load"),
                                            ("lean", 2, "at higher load"), ("rich", 2, "at higher load")]):
        idle = when == "at idle"
        add(p2(187 + i), "Too %s %s B%d" % (kind, when.replace("higher", "high"), bank),
            "The mixture of bank %d is too %s %s, and the engine computer has reached its correction limit." % (bank, kind, when),
            "Rough idle, hesitation or higher fuel consumption." if idle
            else "Hesitation or poor power under load, higher fuel consumption.",
            (LEAN_IDLE if idle else LEAN_LOAD) if kind == "lean" else RICH_IDLE if idle else RICH_LOAD,
            (LEAN_IDLE_FIX if idle else LEAN_LOAD_FIX) if kind == "lean" else RICH_FIX if idle else RICH_LOAD_FIX)
    add(p2(199), "IAT 1/2 correlation",
        "The two intake air temperature sensors disagree more than they should.", "Usually nothing to notice.",
        "One of the sensors reads wrong, or a poor connection.", "Compare both readings with the engine cold and replace the wrong one.")
    add(p2(257), "SAI control A ckt low",
        "The engine computer sees a lower voltage than it expects on the control circuit of the secondary air "
        "injection (its pump relay).", "Usually nothing to notice.", *drive("low", "relay coil"))
    add(p2(258), "SAI control A ckt high",
        "The engine computer sees a higher voltage or current than it expects on the control circuit of the "
        "secondary air injection (its pump relay).", "The air pump may keep running.", *drive("high", "relay coil"))
    add(p2(261), "Turbo bypass mechanical",
        "The turbo or supercharger bypass valve does not move as it should.", "A fluttering noise or poor boost.",
        "A sticking or torn valve.", "Check and replace the valve.")
    add(p2(279), "Intake air system leak",
        "The engine computer finds more air entering the engine than the air flow sensor measures: there is an air leak "
        "after the sensor.", "Rough idle, hesitation, a hissing noise.",
        "A cracked intake hose, a leaking gasket, a loose oil filler cap or a split crankcase breather hose.",
        "Look and listen for leaks in the intake and breather hoses.")
    add(p2(422), "EVAP vent stuck closed",
        "The vent valve of the fuel vapor system stays closed.",
        "Trouble filling the tank; the pump nozzle clicks off early.", "A sticking valve or a blocked vent filter.",
        "Check the vent valve and its filter.")
    for i, (state, bank) in enumerate([("stuck open", 1), ("stuck closed", 1), ("stuck open", 2), ("stuck closed", 2)]):
        add(p2(440 + i), "SAI valve %s B%d" % (state, bank),
            "The switching valve of the secondary air injection of bank %d is %s." % (bank, state),
            "Usually nothing to notice.", "A sticking valve, often from moisture or carbon.", "Check and replace the valve.")
    for i, (state, bank) in enumerate([("stuck on", 1), ("stuck off", 1), ("stuck on", 2), ("stuck off", 2)]):
        add(p2(444 + i), "SAI pump %s B%d" % (state, bank),
            "The secondary air pump of bank %d is %s." % (bank, state),
            "A pump that keeps running or is never heard after a cold start.", "A stuck relay or a failed pump.",
            "Check the relay and the pump.")
    add(p2(457), "EGR cooler performance",
        "The EGR cooler does not cool the returned exhaust gas as it should.", "Sometimes white smoke or coolant loss.",
        "A clogged or leaking EGR cooler.", "Have the EGR cooler checked.")
    add(p2(458), "DPF regeneration duration",
        "The cleaning (regeneration) of the diesel particulate filter takes longer than allowed.",
        "Higher fuel consumption, the filter lamp may light.", "Many short trips, a sensor fault, or a filter full of ash.",
        "Drive a longer trip at steady speed; if the code returns, have the filter and its sensors checked.")
    add(p2(463), "DPF soot accumulation",
        "The diesel particulate filter holds too much soot.", "The filter lamp lights, less power, a reduced-power mode.",
        "Many short trips that never let the filter clean itself, or a fault that stops regeneration.",
        "Have the filter cleaned by a forced regeneration; repair any fault that stopped it.")
    charge = "The alternator charges the battery and supplies the car while the engine runs."
    add(p2(500), "Generator lamp L ckt low",
        "The alternator's lamp (L) circuit reads low. %s" % charge, "The battery lamp may stay on.",
        "Wiring or a failed regulator.", "Have the charging system tested.")
    add(p2(501), "Generator lamp L ckt high",
        "The alternator's lamp (L) circuit reads high. %s" % charge, "The battery lamp may not work.",
        "Wiring or a failed regulator.", "Have the charging system tested.")
    add(p2(502), "Charging system voltage",
        "The charging voltage is not what the engine computer expects. %s" % charge, "The battery lamp may light.",
        "A slipping belt, a failed alternator or poor connections.", "Have the charging system tested.")
    add(p2(503), "Charging voltage low",
        "The charging voltage is too low, so the battery runs down. %s" % charge, "Dim lights, hard starting.",
        "A slipping belt, a failed alternator or poor connections.", "Have the charging system tested.")
    add(p2(504), "Charging voltage high",
        "The charging voltage is too high, which can damage the battery and electronics. %s" % charge,
        "Very bright lights, a battery that gets hot.", "A failed voltage regulator.", "Have the charging system tested.")
    add(p2(510), "PCM relay sense rng/perf",
        "The engine computer's main power relay output does not fit its command.", "The engine may not start or may stall.",
        "A failed relay or wiring.", "Check the relay and the wiring.")
    add(p2(610), "Engine off timer perf",
        "The timer with which the engine computer measures how long the engine was off does not work correctly.",
        "Usually nothing to notice; some checks may not run.", "A module fault.", "Have the engine computer checked.")
    add(p2(635), "Fuel pump A low flow/perf",
        "The fuel pump delivers less fuel than needed.", "Hesitation or loss of power under load, stalling.",
        "A worn pump, a clogged filter or strainer, or a poor supply to the pump.",
        "Have the fuel pressure and flow measured; check the filter and the pump's supply.")


# ------------------------------------------------- codes drivers often meet
def often_met():
    """Codes that drivers often bring to a workshop, one by one."""
    # Fuel, air and ignition (P00xx - P03xx)
    add(p(49), "Turbo turbine overspeed",
        "The turbocharger's turbine has turned faster than its allowed limit, as measured by a speed sensor or worked "
        "out by the engine computer from boost and air flow.",
        "Loss of power or a reduced-power mode; sometimes a whistle or howl from the turbocharger.",
        "A wastegate or variable vanes stuck closed, a leak in the charge air path that makes the turbocharger work "
        "harder, a clogged air filter or exhaust, or a faulty boost or speed sensor.",
        "Check the charge air hoses and cooler for leaks and the air filter, then the wastegate or vane control and "
        "the boost sensor; have the turbocharger checked for damage.")
    add(p(324), "Knock control system err",
        "The engine computer finds its knock control not working as it should, so it cannot rely on the knock sensors "
        "to protect the engine.",
        "Usually little to notice; the computer may retard the ignition, so power and economy drop.",
        "A failed knock sensor or its wiring, a sensor not tightened to its torque, loud mechanical noise from the "
        "engine, or a fault in the computer.",
        "Read the other stored codes first; check the knock sensors' wiring and mounting torque and listen for "
        "mechanical noises.")
    add(p(479), "Exh press ctrl A intermit",
        "The circuit that drives the exhaust pressure control valve drops out for short moments. The valve closes the "
        "exhaust partly to warm the engine quickly or to brake it (diesel engines).",
        "Slow warm-up, less power, or an exhaust brake that works only at times.",
        "A loose or corroded connector, a wire that breaks contact when the engine moves, or a valve with an internal "
        "fault.",
        "Gently move the valve's connector and harness while it is commanded; repair the connection that makes it "
        "drop out, or replace the valve.")
    fan = "The cooling fan keeps the engine and the air conditioning cool at low speed."
    add(p(493), "Fan overspeed",
        "The engine cooling fan turns faster than the engine computer expects; on a fan with a viscous clutch, the "
        "clutch stays locked. %s" % fan,
        "A loud, roaring fan, most of all with a cold engine; slightly higher fuel consumption.",
        "A fan clutch that stays engaged, a fault in the clutch's control, or a faulty fan speed sensor.",
        "With the engine cold and off, check that the fan turns freely on its clutch; then check the clutch's control "
        "and the fan speed sensor.")
    add(p(494), "Fan speed low",
        "The engine cooling fan turns slower than commanded. %s" % fan,
        "The engine runs hot in traffic or when towing; the air conditioning cools poorly at standstill.",
        "A slipping fan clutch, a worn fan motor, a fault in the fan's control or supply, or a faulty fan speed sensor.",
        "Check the fan's supply and control, the motor or clutch, and the fan speed sensor.")
    add(p(495), "Fan speed high",
        "The engine cooling fan turns faster than commanded. %s" % fan,
        "A loud fan.",
        "A fan clutch stuck engaged, a fan control stuck on, or a faulty fan speed sensor.",
        "Check the fan clutch or fan control, then the fan speed sensor.")
    add(p(519), "Idle control system perf",
        "The engine computer cannot hold the idle speed close to its target, or its idle control has reached its "
        "limits.",
        "An idle that surges, dips or stays too high; stalling when coming to a stop.",
        "A dirty throttle body or idle air valve, a vacuum leak, a sticking throttle, or an idle position not learned "
        "after a repair or battery change.",
        "Clean the throttle body or idle valve, look for vacuum leaks, then have the idle or throttle relearn run.")
    heater = "The intake air heater warms the intake air of a diesel engine for a cold start."
    add(p(541), "Intake heater A ckt low",
        "The engine computer sees a lower voltage than it expects on the control circuit of the intake air heater "
        "(its relay). %s" % heater,
        "Hard starting when cold, white smoke.", *drive("low", "relay coil"))
    add(p(542), "Intake heater A ckt high",
        "The engine computer sees a higher voltage or current than it expects on the control circuit of the intake "
        "air heater (its relay). %s" % heater,
        "Hard starting when cold; a heater that stays on can drain the battery.", *drive("high", "relay coil"))
    add(p(576), "Cruise input circuit low",
        "The cruise control's switch signal stays below its range.",
        "The cruise control does not work.",
        "A signal wire shorted to ground, a failed switch, or a worn clock spring in the steering wheel.",
        "Check the switch's signal while pressing each button, then the clock spring and the wiring.")
    add(p(577), "Cruise input circuit high",
        "The cruise control's switch signal stays above its range.",
        "The cruise control does not work.",
        "A broken signal or ground wire, a worn clock spring in the steering wheel, or a failed switch.",
        "Check the switch's signal while pressing each button, then the clock spring and the wiring.")
    # Computer and output circuits (P06xx)
    add(p(634), "Module internal temp high",
        "The engine or transmission computer has become hotter inside than allowed.",
        "The module may limit some functions to protect itself; sometimes stalling or limp mode.",
        "A module mounted where it gets hot and lacks cooling air, a shorted output that makes the module's driver "
        "work too hard, or a fault inside the module.",
        "Check the module's mounting and cooling and look for other codes of shorted outputs; if none, the module may "
        "need replacing.")
    relay = ("The engine computer reads back the output of its main power relay to know whether the relay has "
             "switched.")
    add(p(689), "PCM relay sense ckt low",
        "The engine computer reads too low a voltage on the output of its main power relay, although it has switched "
        "the relay on. %s" % relay,
        "The engine may not start or may stall.",
        "A failed relay, a blown fuse in the relay's feed, a broken sense wire, or the relay's output shorted to "
        "ground.",
        "Check the relay's fuse and the relay, then the sense wire between the relay and the computer.")
    add(p(690), "PCM relay sense ckt high",
        "The engine computer reads a voltage on the output of its main power relay while the relay should be off. %s"
        % relay,
        "The battery may run flat because the computer stays awake after switching off.",
        "Relay contacts stuck closed, or the sense wire shorted to a supply voltage.",
        "Swap or replace the relay, then check the sense wire for a short to a supply voltage.")
    # Transmission (P08xx)
    add(p(868), "Trans fluid pressure low",
        "The transmission's hydraulic pressure stays below what the transmission computer commands.",
        "Slipping, late or harsh shifts, no drive in some gears; a warning lamp or limp mode.",
        "Low or burnt fluid, a clogged filter, a worn pump, leaking seals or valve body, or a faulty pressure control "
        "solenoid.",
        "Check the fluid level and condition first; have the line pressure measured with a gauge.")
    tcm = "The transmission computer needs a steady supply to control the shifts."
    add(p(882), "TCM power input low",
        "The supply voltage at the transmission computer is lower than it needs. %s" % tcm,
        "Harsh shifting, a transmission stuck in one gear (limp mode), or several warning lamps.",
        "A weak or flat battery, a charging fault, a blown fuse or failing relay in the feed, or a high resistance in "
        "the feed or the computer's ground.",
        "Have the battery and the charging system tested, then measure the voltage drop along the transmission "
        "computer's feed and ground.")
    add(p(883), "TCM power input high",
        "The supply voltage at the transmission computer is higher than allowed. %s" % tcm,
        "Harsh shifting or limp mode.",
        "A faulty voltage regulator in the alternator, jump-starting or charging with too high a voltage, or a feed "
        "shorted to another supply.",
        "Have the charging voltage measured; ask how the car was last jump-started or charged.")
    add(p(894), "Trans component slipping",
        "The transmission computer sees a clutch, band or the torque converter slip: the input and output speeds do "
        "not match the engaged gear.",
        "Engine speed flares during shifts or under load, delayed engagement, sometimes a burnt smell.",
        "Low or worn fluid, worn clutches or bands, low line pressure, or a sticking valve or solenoid.",
        "Check the fluid level and condition; have the line pressure and the transmission checked.")
    add(p(897), "Trans fluid deteriorated",
        "The transmission computer judges the fluid to be worn out, from its temperature history and use.",
        "A service message; shifts may become harsher.",
        "Fluid past its service life, much towing or hard driving with a hot transmission, or a fluid life counter "
        "not reset after a fluid change.",
        "Change the fluid (and filter) with the type the maker specifies and reset the fluid life counter.")
    # Hybrid (P0Axx)
    add(hexcode("P0", "A80"), "Replace hybrid battery",
        "The hybrid system finds its high-voltage battery worn: one or more blocks of its cells hold less charge or "
        "differ too much in voltage from the others.",
        "Hybrid system warning lamps; the engine runs more often, less electric assist, higher fuel consumption.",
        "Aged or weak cells in the high-voltage battery, often hastened by heat; a blocked battery cooling fan or "
        "air intake.",
        "Have a workshop trained for hybrid systems check the battery's block voltages; clean the battery's cooling "
        "intake and fan. Never open the high-voltage battery yourself.")
    add(hexcode("P0", "AA6"), "HV batt isolation fault",
        "The hybrid system has measured current leaking between its high-voltage circuits (the battery, its cables "
        "and the parts they feed) and the car's body: the insulation that keeps the high voltage away from the body "
        "has weakened somewhere. The system may switch the high voltage off to protect people.",
        "A hybrid system warning; the car may not get ready to drive, or the engine runs all the time without "
        "electric assist.",
        "Water or coolant that has reached a high-voltage part, a chafed or crushed orange high-voltage cable, or an "
        "insulation fault inside the battery, a drive motor, the inverter or an electric air conditioning compressor "
        "(also after it was filled with the wrong oil).",
        "Have a workshop trained for high-voltage systems find the part with the weak insulation, measuring with an "
        "insulation tester while disconnecting the parts one by one. Never touch orange cables or open high-voltage "
        "parts yourself.")
    # P2xxx
    add(p2(263), "Turbo boost system perf",
        "The boost pressure does not follow the engine computer's target as it should: it builds too slowly, too "
        "little or too much.",
        "Loss of power, slow acceleration or a reduced-power mode.",
        "A leak in the charge air hoses or cooler, a sticking wastegate or vanes, a faulty boost control valve or "
        "its vacuum hose, or a worn turbocharger.",
        "Check the charge air path for leaks, then the wastegate or vane control and the boost sensor.")
    add(p2(269), "Water in fuel",
        "The water-in-fuel sensor in the diesel fuel filter reports water collected in the filter.",
        "A water-in-fuel lamp; rough running or loss of power if water reaches the injection system.",
        "Water in the fuel from a contaminated fill or condensation in the tank, a filter that was not drained in "
        "time, or a faulty water sensor.",
        "Drain the water from the fuel filter or replace the filter; if the lamp stays on, check the sensor and its "
        "wiring. Water can damage the injection pump and injectors.")
    add(p2(299), "Brake - APP incompatible",
        "The brake and the accelerator pedal were pressed at the same time, so the engine computer cut the engine's "
        "power to idle (brake override).",
        "The engine loses power while both pedals are pressed.",
        "A foot resting on the brake, a floor mat holding the accelerator down, a sticking pedal, or a faulty brake "
        "switch or pedal sensor.",
        "Check the floor mat and that both pedals return freely; then check the brake lamp switch and the pedal "
        "sensor.")
    add(p2(413), "EGR system performance",
        "The exhaust gas recirculation (EGR) does not have the effect the engine computer expects: the intake "
        "pressure, air flow or temperature do not change as they should when the EGR valve opens.",
        "Pinging under load, rough idle or higher emissions; on diesels sometimes a reduced-power mode.",
        "Carbon in the EGR valve, cooler or passages, a sticking valve, a leaking or blocked EGR cooler, or a faulty "
        "air flow or pressure sensor.",
        "Have the EGR valve, its passages and its cooler checked and cleaned, and the sensors it is judged with tested.")
    add(p2(428), "Exhaust gas temp high B1",
        "The exhaust temperature of bank 1 has gone above the limit that protects the turbocharger, the catalytic "
        "converter or the particulate filter.",
        "A reduced-power mode; sometimes a hot smell.",
        "A very long particulate filter regeneration, a leaking injector, too much fuel or late combustion, a "
        "restricted exhaust, or a faulty temperature sensor.",
        "Compare the exhaust temperature readings with each other to rule out the sensor; have the injectors, the "
        "boost and the exhaust checked.")
    sai = "The sensor watches the air that the secondary air pump blows into the exhaust after a cold start."
    add(p2(431), "SAI press sensor rng B1",
        "The signal of the secondary air flow or pressure sensor of bank 1 does not fit what the system does: it does "
        "not change when the air pump runs, or reads wrong while it is off. %s" % sai,
        "Usually nothing to notice.",
        "A sensor clogged by moisture or carbon, a leaking or blocked hose to it, a faulty sensor, or a weak air pump "
        "or sticking valve.",
        "Check the sensor's hoses and the air pump and valve, then compare the sensor's reading with the outside air "
        "pressure with the pump off.")
    add(p2(432), "SAI press sensor low B1",
        "The signal of the secondary air flow or pressure sensor of bank 1 stays below the lowest value a working "
        "sensor gives. %s" % sai,
        "Usually nothing to notice.",
        "A signal wire shorted to ground, a missing 5-volt reference, or a failed sensor.",
        "Check the sensor's 5-volt reference and ground at its connector, then the signal wire for a short to ground, "
        "then the sensor.")
    add(p2(459), "DPF regen frequency",
        "The diesel particulate filter is cleaned (regenerated) more often than it should be.",
        "Higher fuel consumption, a fan running after stopping, an oil level that rises from fuel in the oil.",
        "A fault that makes the engine sooty (leaking injector, EGR or boost fault), a faulty differential pressure "
        "sensor or its hoses, or many short trips.",
        "Check the filter's pressure sensor and hoses and repair any fault that makes the engine smoke; check the oil "
        "level for fuel dilution.")
    add(p2(563), "Turbo vane pos sensor rng",
        "The signal of the sensor that reports the position of the turbocharger's variable vanes (boost control "
        "position sensor A) does not fit the commanded position, or the vanes do not move as commanded.",
        "Loss of power, a reduced-power mode, sometimes too much boost.",
        "Vanes sticking from soot or rust, a failing vane actuator, a worn position sensor, or a poor connection.",
        "Have the vane actuator and the vanes checked for free movement, then the sensor and its connector; a "
        "sticking turbocharger may need cleaning or replacing.")
    rocker = ("The rocker arm actuator system switches the valve lift or turns valves off (for example variable valve "
              "lift or cylinder deactivation), using engine oil pressure through a control solenoid.")
    add(p2(646), "Rocker arm A perf B1",
        'The "A" rocker arm actuator system of bank 1 does not switch as commanded, or stays in its off position. %s'
        % rocker,
        "Less power at high engine speed; sometimes rough running.",
        "Low or dirty engine oil, a clogged oil screen at the control solenoid, a sticking solenoid, or a faulty oil "
        "pressure switch.",
        "Check the oil level and condition first; then clean the solenoid's oil screen and test the solenoid and the "
        "oil pressure switch.")
    add(p2(647), "Rocker arm A stuck on B1",
        'The "A" rocker arm actuator system of bank 1 stays switched on although the engine computer switched it off. '
        "%s" % rocker,
        "Rough idle or stalling, or a lack of power at low speed.",
        "A sticking control solenoid, dirty oil, or a faulty oil pressure switch or its wiring.",
        "Check the oil; then test the control solenoid and the oil pressure switch and its wiring.")
    # Diesel NOx reduction (SCR) with diesel exhaust fluid
    scr = ("The selective catalytic reduction (SCR) catalyst turns the nitrogen oxides of the exhaust into nitrogen and "
           "water with diesel exhaust fluid (a urea solution, the reductant).")
    limit = "A warning lamp and message; if it is not repaired, a countdown to a speed limit or to no restart."
    add(hexcode("P2", "0EE"), "SCR NOx cat eff low B1",
        "The SCR catalyst of bank 1 removes fewer nitrogen oxides than it should: the NOx sensor after it reads too "
        "high for what the sensor before it sees. %s" % scr,
        limit,
        "Poor or diluted diesel exhaust fluid, a clogged or leaking dosing injector, a faulty NOx sensor, an exhaust "
        "leak, or an aged or damaged catalyst.",
        "Check the diesel exhaust fluid's quality (a refractometer), then the dosing rate, the NOx sensors and the "
        "exhaust for leaks.")
    add(hexcode("P2", "03F"), "Reductant level low",
        "The tank of diesel exhaust fluid (the reductant) is nearly empty. %s" % scr,
        limit,
        "The fluid has been used up; less often a faulty level sensor or a leak.",
        "Fill the tank with diesel exhaust fluid (to ISO 22241); if the warning stays, check the level sensor and the "
        "tank and lines for leaks.")
    add(hexcode("P2", "0BA"), "Reductant heater A perf",
        'The heater "A" of the diesel exhaust fluid (often in the tank) does not warm the fluid as expected when it '
        "is switched on. The fluid freezes at about -11 C. %s" % scr,
        "Usually nothing in warm weather; in frost the SCR system may not work and the warning may light.",
        "A failed heater element, a faulty heater relay, fuse or wiring, or a fluid temperature sensor that reads "
        "wrong.",
        "Check the heater's resistance, fuse, relay and wiring; the heater is often part of the tank's pump or sender "
        "unit.")


# ------------------------------------------------------------------ network
# The modules that take part in starting the car, and what a driver notices
# when another module no longer hears one of them. Losing any other module
# (the radio, the tire pressure monitor ...) does not keep the car from
# starting.
STARTING = {
    100: "the engine may not start, or may stall",
    101: "where the transmission computer reports the selector's position for starting, the engine may not crank",
    103: "where the gear shift module reports Park or Neutral for starting, the engine may not crank",
    105: "the engine may not start or may stall, since this module drives the injectors",
    106: "hard starting when cold, since the glow plugs may not heat",
    109: "the engine may not start or may stall, since this module runs the fuel pump",
    110: "the car may not get ready to drive",
    111: "the car may not get ready to drive, since the high-voltage battery is not switched in",
    115: "the engine may not start, or may stall",
    140: "where the body control module takes part in the key check or the start request, the engine may not start",
    141: "where this module takes part in the key check or the start request, the engine may not start",
    146: "messages it passes between the buses are lost, so on many cars the engine does not start",
    167: "the engine does not start, or starts and dies at once",
    168: "where the security module checks the key, the engine may not start",
    214: "on cars with keyless start, the engine may not start",
}


def network():
    buses = [(1, "High speed CAN communication bus", "HS CAN bus"),
             (10, "Medium speed CAN communication bus", "MS CAN bus"),
             (19, "Low speed CAN communication bus", "LS CAN bus")]
    parts = [("", "The control modules cannot exchange messages properly on the %s.",
              "A broken or shorted bus wire, a loose connector, or a module that disturbs the bus."),
             (" performance", "Messages on the %s arrive with errors or too late.",
              "Electrical noise, a poor connection or a module that disturbs the bus."),
             (' (+) open', "The positive wire of the %s is open.", "A broken wire or loose connector."),
             (' (+) low', "The positive wire of the %s is shorted to ground.", "A chafed wire or a faulty module."),
             (' (+) high', "The positive wire of the %s is shorted to a supply.", "A chafed wire or a faulty module."),
             (' (-) open', "The negative wire of the %s is open.", "A broken wire or loose connector."),
             (' (-) low', "The negative wire of the %s is shorted to ground.", "A chafed wire or a faulty module."),
             (' (-) high', "The negative wire of the %s is shorted to a supply.", "A chafed wire or a faulty module."),
             (' (+)/(-) short', "The two wires of the %s are shorted together.", "Damaged wiring or a faulty module.")]
    for first, bus, short in buses:
        lower = bus[0].lower() + bus[1:]
        for i, (suffix, desc, cause) in enumerate(parts):
            add(hexcode("U0", first + i), short + suffix, desc % lower,
                "Several warning lamps at once, gauges or functions that stop working.", cause,
                "Have the bus wiring and connectors checked; unplugging modules one by one finds one that disturbs it.")
    add("U0028", "Vehicle comm bus A",
        'The control modules cannot exchange messages properly on vehicle communication bus "A". Which of the '
        "car's data buses is called \"A\" is the maker's choice.",
        "Several warning lamps at once, gauges or functions that stop working.",
        "A broken or shorted bus wire, a loose or corroded connector, or a module that disturbs the bus.",
        "Have the bus wiring and connectors checked; unplugging modules one by one finds one that disturbs it.")
    add("U0073", "Comm bus A off",
        "A control module has switched itself off the data bus after too many errors.",
        "Several warning lamps at once, functions that stop working.", "Bus wiring faults or a faulty module.",
        "Have the bus wiring and the modules checked.")
    add("U0074", "Comm bus B off",
        "A control module has switched itself off the second data bus after too many errors.",
        "Several warning lamps at once, functions that stop working.", "Bus wiring faults or a faulty module.",
        "Have the bus wiring and the modules checked.")
    lost = [
        (100, "ECM/PCM A", "the engine computer"),
        (101, "TCM", "the transmission computer"),
        (102, "TCCM", "the transfer case (four-wheel drive) module"),
        (103, "shift ECU", "the gear shift module"),
        (104, "cruise ECU", "the cruise control module"),
        (105, "FICM", "the fuel injector control module"),
        (106, "GPCM", "the glow plug control module"),
        (107, "TACM", "the electric throttle module"),
        (108, "alt fuel", "the alternative fuel control module"),
        (109, "FPCM", "the fuel pump module"),
        (110, "motor ECU", "the electric drive motor module"),
        (111, "BECM A", "the battery energy module"),
        (114, "4WD ECU", "the four-wheel drive clutch module"),
        (115, "ECM/PCM B", "the second engine computer"),
        (121, "ABS module", "the ABS module"),
        (122, "ESC module", "the stability control module"),
        (123, "yaw sensor", "the yaw rate sensor"),
        (124, "lat accel", "the lateral acceleration sensor"),
        (125, "multi-axis", "the multi-axis acceleration sensor"),
        (126, "SAS module", "the steering angle sensor"),
        (127, "TPMS", "the tire pressure monitor"),
        (128, "EPB module", "the electric park brake module"),
        (129, "brake ECU", "the brake system module"),
        (131, "PSCM", "the power steering module"),
        (140, "BCM", "the body control module"),
        (141, "BCM A", 'the body control module "A"'),
        (146, "gateway A", 'the gateway module "A"'),
        (151, "airbag ECU", "the airbag module"),
        (155, "cluster", "the instrument cluster"),
        (164, "HVAC", "the climate control module"),
        (167, "immo ECU", "the immobilizer module"),
        (168, "alarm ECU", "the alarm (security) module"),
        (184, "radio", "the radio"),
        (199, "door ECU A", 'the door control module "A" (usually the driver\'s door)'),
        (212, "SCCM", "the steering column control module"),
        (214, "RFA module", "the remote function (keyless entry) module"),
        (235, "ACC sensor", "the front distance sensor of the adaptive cruise control"),
    ]
    for number, name, what in lost:
        start = STARTING.get(number)
        add(hexcode("U0", number), "Lost comm with " + name,
            "A control module has received no messages from %s for some time. Functions that need its data may stop "
            "working." % what,
            "Warning lamps or functions of that module stop working%s." % ("; " + start if start else ""),
            "No supply or ground at %s, a broken bus wire or connector, or a failed module." % what,
            "Check the fuses and the supply of %s, then the bus wiring to it." % what)
    add("U0300", "Module software mismatch",
        "A control module's software does not fit the other modules of the car.", "Functions may not work.",
        "A module replaced or updated with the wrong software.", "Have the module programmed with matching software.")
    for number, name, short in ((301, "ECM/PCM", "ECM/PCM"), (302, "TCM", "TCM"), (315, "ABS module", "ABS")):
        add(hexcode("U0", number), "Software mismatch " + short,
            "The software of the %s does not fit the module that reports this code." % name, "Functions may not work.",
            "A module replaced or updated with the wrong software.", "Have the modules programmed with matching software.")
    invalid = [(401, "ECM/PCM A", "the engine computer"), (402, "TCM", "the transmission computer"),
               (415, "ABS module", "the ABS module"), (416, "ESC module", "the stability control module"),
               (418, "brake ECU", "the brake system module"), (422, "BCM", "the body control module"),
               (423, "cluster", "the instrument cluster"),
               (420, "PSCM", "the power steering (steering effort) module"),
               (428, "SAS module", "the steering angle sensor"),
               (447, "gateway A", 'the gateway module "A"')]
    for number, name, what in invalid:
        add(hexcode("U0", number), "Invalid data: " + name,
            "A control module receives messages from %s, but their contents are not valid or not plausible." % what,
            "Functions that use that data may stop working; warning lamps may light.",
            "A fault in %s or in one of its sensors, or mismatched software." % what,
            "Read the codes of %s itself; they usually show the cause." % what)


# ------------------------------------------------------------ body, chassis
# Codes whose number one maker uses with a meaning of its own, met often on
# its cars: their texts say that the meaning depends on the maker and name
# it. The table's header lists them (filled by maker_code).
MAKER_CODES = {}

GM = "General Motors"


def maker_code(code, name, desc, phen, cause, fix, maker=GM, makers_name=False):
    """A code whose text gives the generic meaning and the maker's; makers_name
    where the name is the maker's meaning, the generic one not being known."""
    MAKER_CODES[code] = (maker, makers_name)
    add(code, name, desc, phen, cause, fix)


def body_chassis():
    # Restraints (B00xx). The airbag module tests each igniter (squib) circuit
    # and each sensor all the time; its lamp stays on with any fault.
    airbag = ("The airbag module checks the ignition circuits of the airbags and pretensioners; with this fault the "
              "%s may not %s in a crash.")
    lamp = "The airbag lamp stays on."
    workshop = "Have the airbag system checked by a workshop; do not probe airbag circuits yourself."
    deploy = [("B0001", "Driver airbag stage 1", "the first stage of the driver's front airbag"),
              ("B0002", "Driver airbag stage 2", "the second stage of the driver's front airbag"),
              ("B0003", "Driver airbag stage 3", "the third stage of the driver's front airbag"),
              ("B0010", "Passenger airbag stage 1", "the first stage of the passenger's front airbag"),
              ("B0011", "Passenger airbag stage 2", "the second stage of the passenger's front airbag"),
              ("B0012", "Passenger airbag stage 3", "the third stage of the passenger's front airbag"),
              ("B0020", "Left side airbag control", "the left side airbag"),
              ("B0021", "Left curtain control 1", "deployment control 1 of the left curtain (roof rail) airbag"),
              ("B0022", "Left curtain control 2", "deployment control 2 of the left curtain (roof rail) airbag"),
              ("B0028", "Right side airbag control", "the right side airbag"),
              ("B0029", "Right curtain control 1", "deployment control 1 of the right curtain (roof rail) airbag"),
              ("B0030", "2nd row left side airbag", "the left side airbag of the second seat row"),
              ("B0070", "Driver pretensioner", "the driver's seat belt pretensioner")]
    for code, name, what in deploy:
        part = ("pretensioner", "tighten the belt") if "pretensioner" in what else ("airbag", "deploy")
        add(code, name, "The ignition circuit of %s is faulty. %s" % (what, airbag % part), lamp,
            "A loose connector (often under a seat, in the roof lining or behind the steering wheel), a worn clock "
            "spring, or wiring.", workshop)
    belt = ("The circuit of the sensor that tells the airbag module whether the seat belt of %s is buckled is faulty. The "
            "module uses it to choose how the airbags and pretensioners fire.")
    belt_phen = "The airbag lamp stays on; the seat belt reminder may be wrong."
    belt_cause = "A loose connector under the seat, a damaged wire, or a failed buckle switch."
    belt_fix = "Check the connector under the seat with the ignition off; " + workshop[0].lower() + workshop[1:]
    add("B0050", "Driver seatbelt sensor", belt % "the driver's seat", belt_phen, belt_cause, belt_fix)
    add("B0052", "Passenger seatbelt sensor", belt % "the front passenger's seat", belt_phen, belt_cause, belt_fix)
    fired = ("On some %s cars this number means instead that the airbag module has recorded a crash in which it fired "
             "airbags or pretensioners%s.")
    after = " After a crash, the fired parts and the airbag module are replaced."
    maker_code("B0051", "Front center belt sensor",
               (belt % "the front center seat") + " " + fired % (GM, ""),
               belt_phen, belt_cause + " On such a car, a recorded crash.", belt_fix + after)
    maker_code("B0053", "2nd row left belt sensor",
               (belt % "the left seat of the second row") + " " + fired % (GM, " while faults were present in their circuits"),
               belt_phen, belt_cause + " On such a car, a recorded crash.", belt_fix + after)
    maker_code("B0081", "Front center load limiter",
               "The ignition circuit of the belt load limiter of the front center seat is faulty; the limiter may "
               "not work as meant in a crash. On some %s cars this number reports instead a fault of the passenger "
               "presence system, which tells the airbag module whether someone sits in the front passenger seat "
               "(generic code B00A0)." % GM,
               "The airbag lamp stays on; on such a car, the passenger airbag off lamp may stay on.",
               "A loose connector under the seat or a damaged wire; on such a car, also objects on or under the "
               "passenger seat or a damaged seat cushion sensor.",
               "Clear the passenger seat and the space under it; " + workshop[0].lower() + workshop[1:])
    add("B00A0", "Occupant classification",
        "The occupant classification system, which tells the airbag module whether someone sits in the front "
        "passenger seat and how heavy they are, has a fault.",
        "The airbag lamp or the passenger airbag off lamp stays on.",
        "Objects on or under the seat, a damaged seat cushion sensor or its connector, or a system that needs "
        "recalibrating after seat work.",
        "Clear the seat and the space under it; " + workshop[0].lower() + workshop[1:])
    side = ("The airbag module has found a fault in %s, a crash sensor in the %s side of the car that it needs to fire "
            "the %s side airbags in time.")
    side_cause = "A loose connector or damaged wire (often in the door or pillar), a failed or water-damaged sensor."
    add("B0091", "Left side impact sensor 1", side % ("left side impact sensor 1", "left", "left"), lamp, side_cause,
        workshop)
    add("B0092", "Left side impact sensor 2", side % ("left side impact sensor 2", "left", "left"), lamp, side_cause,
        workshop)
    add("B0096", "RH side impact sensor 1", side % ("right side impact sensor 1", "right", "right"), lamp,
        side_cause, workshop)
    for code, letter, n in (("B0100", "A", 1), ("B0103", "B", 2)):
        maker_code(code, "Sensor cleaning blower %s" % letter,
                   'In the generic list this number is the control circuit of air blower "%s", which blows one of '
                   "the car's sensors clean. On %s cars, where it is met far more often, it is a fault of electronic "
                   "frontal sensor %d, a crash sensor at the front of the car that helps the airbag module judge a "
                   "frontal crash." % (letter, GM, n),
                   "On a %s car the airbag lamp stays on." % GM,
                   "For the frontal sensor: a loose connector or damaged wire near the front of the car, often after "
                   "a minor collision, or a failed sensor. For the blower: its fuse, wiring or motor.",
                   "The module that set the code tells which meaning holds: the airbag module means the frontal "
                   "sensor. " + workshop)
    chassis()


def chassis():
    # Chassis (C00xx): the wheel speed sensors and their tone wheels, the
    # brake pedal, pressure and fluid, the steering wheel position.
    use = ("The wheel speeds drive the anti-lock brakes, the traction and stability control and often the "
           "speedometer.")
    phen = "The ABS and stability control lamps light; the brakes still work, but without ABS."
    wheels = [("C0030", "C0031", "left front", "LF"), ("C0033", "C0034", "right front", "RF"),
              ("C0036", "C0037", "left rear", "LR"), ("C0039", "C003A", "right rear", "RR")]
    for tone, sensor, wheel, short in wheels:
        add(tone, "%s tone wheel" % short,
            "The ABS module finds a fault in the tone wheel of the %s wheel, the toothed or magnetic ring that the "
            "wheel speed sensor reads: the signal shows missing or damaged teeth or a gap that changes as the wheel "
            "turns. %s" % (wheel, use), phen,
            "A cracked, rusted or dirty tone ring, a ring that has moved on its seat, a worn wheel bearing (many "
            "bearings carry the magnetic ring in their seal), or too large a gap to the sensor.",
            "Inspect the tone ring for cracks, rust, dirt and missing teeth and the wheel bearing for play; check "
            "that the sensor sits home. Replace the ring or the bearing if it is damaged.")
        add(sensor, "%s wheel speed sensor" % short,
            "The ABS module has found a fault in the %s wheel speed sensor or its circuit: the signal is missing, "
            "out of range or does not fit the other wheels. %s" % (wheel, use), phen,
            "A damaged sensor or wire near the wheel, a loose or corroded connector, dirt on the sensor, or a "
            "damaged tone ring or worn wheel bearing.",
            "Check the sensor's wiring and connector at the wheel and clean the sensor; compare its live speed with "
            "the other wheels while driving slowly. Repair the wiring or replace the sensor if damaged.")
    gm_wheel = ("On %s cars, where it is met far more often, it is the %s wheel speed sensor circuit, followed by a "
                "fault-type byte that tells the kind of fault.")
    gm_cause = ("For the wheel speed sensor: a damaged sensor or wire near the wheel, a loose or corroded connector, "
                "dirt on the sensor, or a damaged tone ring or worn wheel bearing.")
    gm_fix = ("check the %s wheel speed sensor's wiring and connector at the wheel and clean the sensor; compare its "
              "live speed with the other wheels. Repair the wiring or replace the sensor if damaged.")
    # An active (Hall or magnetoresistive) sensor is fed by the ABS module; a
    # passive one makes its own signal and has no supply.
    maker_code("C0035", "RF wheel sensor supply",
               "In the generic list this is the supply circuit of the right front wheel speed sensor: the ABS module "
               "feeds the active sensor a voltage and finds it missing, shorted or out of range. " +
               gm_wheel % (GM, "left front") + " The left front sensor's generic code is C0031.",
               phen,
               "For the supply: a supply wire broken or shorted to ground or to another voltage, a sensor shorted "
               "inside that pulls the supply down, or a fault in the ABS module. " + gm_cause,
               "On a %s car, " % GM + gm_fix % "left front" + " On other cars, measure the right front sensor's "
               "supply at its connector; if it returns with the sensor unplugged, replace the sensor, otherwise "
               "check the wire to the ABS module.")
    maker_code("C0050", "RR wheel speed ckt (GM)",
               "The meaning of this code depends on the maker. " + gm_wheel % (GM, "right rear") + " The generic list "
               "gives the number no meaning and puts the right rear sensor at C003A.", phen, gm_cause,
               upper_first(gm_fix % "right rear"), makers_name=True)
    maker_code("C0040", "Brake pedal switch A",
               'In the generic list this is brake pedal switch "A", which tells the brake, stability and cruise '
               "control that the pedal is pressed. " + gm_wheel % (GM, "right front"),
               "The ABS or stability control lamp lights; with the brake switch, the cruise control may not work and "
               "the brake lamps may stay on or off.",
               "For the brake switch: a misadjusted or failed switch, or its wiring. " + gm_cause,
               "On a %s car, " % GM + gm_fix % "right front" + " On other cars, check the brake lamps and the "
               "switch's adjustment and wiring.")
    maker_code("C0045", "Brake pressure sensor B",
               'In the generic list this is brake pressure sensor "B", which measures the brake fluid pressure for '
               "the stability control. " + gm_wheel % (GM, "left rear"),
               "The ABS and stability control lamps light; the brakes still work, but without ABS or stability "
               "control.",
               "For the pressure sensor: its wiring or connector, or a failed sensor (often built into the ABS unit). "
               + gm_cause,
               "On a %s car, " % GM + gm_fix % "left rear" + " On other cars, have the pressure sensor's signal and "
               "wiring checked.")
    add("C0049", "Brake fluid level",
        "The brake system reports a fault of the brake fluid level: the level in the reservoir is low, or the level "
        "switch or its circuit is faulty. The level falls as the pads wear, and quickly with a leak.",
        "The brake warning lamp lights; with a leak, the pedal may feel soft or go down further.",
        "Worn brake pads, a leak at a brake line, caliper or cylinder, or a failed level switch or its wiring.",
        "Check the fluid level and look for leaks at once, then the pad wear; do not drive with a soft pedal. If the "
        "level is right, check the level switch and its wiring.")
    steer = ("The steering wheel position (steering angle) sensor tells the stability control, and on many cars the "
             "power steering and driver assistance, where the steering wheel is turned.")
    steer_phen = ("The stability and traction control lamps light; on some cars the power steering or lane assistance "
                  "does not work.")
    add("C0051", "Steering wheel pos sensor",
        "The steering wheel position sensor has a fault. %s" % steer, steer_phen,
        "A sensor not calibrated after a wheel alignment or steering repair, a loose connector, a worn clock spring, "
        "or a failed sensor.",
        "Have the sensor's zero position calibrated (after alignment work that is often all it needs); then check its "
        "connector and the sensor.")
    for i, letter in enumerate("ABC"):
        add("C005%d" % (2 + i), "Steering wheel pos sig %s" % letter,
            'Signal "%s" of the steering wheel position sensor is missing, out of range or does not fit the sensor\'s '
            "other signals. %s" % (letter, steer), steer_phen,
            "A loose connector or damaged wire, a worn clock spring, or a failed sensor.",
            "Check the sensor's connector and wiring; calibrate the sensor, and replace it if the signal stays "
            "wrong.")


def main():
    sensor_families()
    actuator_families()
    oxygen_sensors()
    cylinders()
    singles()
    often_met()
    network()
    body_chassis()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "codes", "trouble_codes.txt")
    if len(sys.argv) > 1:
        out = sys.argv[1]
    order = {"P": 0, "C": 1, "B": 2, "U": 3}
    lines = [
        "# The trouble-code table's source, written by make_trouble_codes.py (change that script, not this file).",
        "# One code a line: CODE | name | description | phenomena | likely causes | what to do",
        "# Texts in English from the public meaning of the generic codes of SAE J2012 / ISO 15031-6.",
    ]
    # The codes whose texts follow a maker's use as well, by maker.
    def listed(codes):
        return ", ".join(codes[:-1]) + " and " + codes[-1] if len(codes) > 1 else codes[0]
    for maker in sorted({m for m, _ in MAKER_CODES.values()}):
        makers = maker + ("'" if maker.endswith("s") else "'s")
        codes = sorted(c for c in MAKER_CODES if MAKER_CODES[c][0] == maker)
        named = sorted(c for c in codes if MAKER_CODES[c][1])
        lines += [
            "# One maker's own meaning of some numbers is met more often than the generic one: the texts of",
            "# %s say that the meaning depends on the maker and give %s meaning too." % (listed(codes), makers),
        ]
        if named:
            lines.append("# %s %s named by %s meaning (the generic list gives no meaning known here)."
                         % (listed(named), "are" if len(named) > 1 else "is", makers))
    for code in sorted(CODES, key=lambda c: (order[c[0]], c)):
        fields = [f.strip() for f in CODES[code]]
        for f in fields:
            if "|" in f or "\n" in f:
                raise SystemExit("bad character in " + code)
        while fields and fields[-1] == "":
            fields.pop()
        lines.append(" | ".join([code] + fields))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%d codes -> %s" % (len(CODES), out))


if __name__ == "__main__":
    main()
