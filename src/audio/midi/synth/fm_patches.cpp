// The built-in FM sound set: one patch per General MIDI program and the
// drum kit. Designed from FM principles and by ear. Each row is an operator
// list (operators 1 to 4 as attack, decay, sustain and release rate, sustain
// level, total level, key scale, multiple, detune, amplitude-LFO
// sensitivity), then the algorithm, the feedback and the LFO rate.
// Silent operators are written as {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}.
#include "audio/midi/synth/fm_patch.hpp"

namespace corvalen::audio {
namespace {

// clang-format off
constexpr FmMelodicRecord kMelodic[] = {
    // Pianos: algorithm 4, two struck pairs (1->2, 3->4). Both carriers attack at
    // once and decay slowly to a low sustain, the modulators fall faster so the
    // tone darkens as it rings; the second pair is detuned against the first.
    // 0 Acoustic Grand Piano: the reference patch.
    {0, {{{{26, 10, 1, 0, 0, 2, 0, 1, 3, 0}, {26, 10, 2, 7, 2, 0, 0, 2, 3, 0}, {26, 10, 2, 0, 0, 4, 0, 1, 7, 0}, {18, 6, 1, 6, 4, 2, 1, 1, 7, 0}}}, 4, 3, 0}},
    // 1 Bright Acoustic Piano: a third multiple on the second modulator adds edge.
    {1, {{{{28, 12, 2, 0, 0, 4, 1, 1, 3, 0}, {27, 10, 2, 7, 3, 0, 1, 2, 3, 0}, {28, 12, 2, 0, 0, 8, 1, 3, 7, 0}, {20, 7, 1, 6, 4, 2, 1, 1, 7, 0}}}, 4, 4, 0}},
    // 2 Electric Grand Piano: more feedback, lower multiples: a harder, hollow strike.
    {2, {{{{28, 12, 3, 0, 0, 8, 1, 1, 3, 0}, {27, 9, 2, 7, 3, 2, 1, 1, 3, 0}, {28, 14, 4, 0, 0, 10, 1, 2, 7, 0}, {22, 8, 2, 6, 4, 2, 1, 1, 7, 0}}}, 4, 5, 0}},
    // 3 Honky-tonk Piano: opposite detunes on the pairs beat against each other.
    {3, {{{{28, 12, 2, 0, 0, 6, 1, 1, 1, 0}, {27, 10, 2, 7, 3, 2, 1, 1, 1, 0}, {28, 12, 2, 0, 0, 6, 1, 1, 5, 0}, {22, 8, 2, 6, 4, 2, 1, 1, 5, 0}}}, 4, 4, 0}},
    // 4 Electric Piano 1: a fourteenth-multiple tine over a soft sine body.
    {4, {{{{30, 14, 4, 0, 0, 14, 1, 14, 0, 0}, {24, 8, 2, 6, 4, 0, 1, 1, 0, 0}, {30, 8, 2, 0, 0, 20, 1, 1, 3, 0}, {22, 6, 2, 6, 4, 4, 1, 1, 3, 0}}}, 4, 0, 0}},
    // 5 Electric Piano 2: heavy feedback on the first pair for a reedy bark.
    {5, {{{{30, 10, 3, 0, 0, 10, 1, 1, 0, 0}, {26, 8, 2, 6, 4, 0, 1, 1, 0, 0}, {30, 12, 3, 0, 0, 16, 1, 3, 3, 0}, {24, 7, 2, 6, 4, 2, 1, 1, 3, 0}}}, 4, 6, 0}},
    // 6 Harpsichord: instant attack, odd multiples, quick decay: a plucked quill.
    {6, {{{{31, 14, 6, 0, 0, 6, 2, 3, 0, 0}, {31, 12, 6, 8, 6, 2, 2, 1, 0, 0}, {31, 14, 6, 0, 0, 10, 2, 5, 3, 0}, {31, 12, 5, 8, 6, 4, 2, 1, 3, 0}}}, 4, 5, 0}},
    // 7 Clavi: high modulator multiples and short decay: a thin, percussive buzz.
    {7, {{{{31, 14, 4, 0, 0, 8, 1, 4, 0, 0}, {28, 12, 4, 7, 5, 2, 1, 1, 0, 0}, {31, 14, 4, 0, 0, 14, 1, 7, 3, 0}, {28, 10, 4, 7, 5, 4, 1, 1, 3, 0}}}, 4, 4, 0}},
    // Chromatic percussion: bells and mallets. Struck, so every carrier attacks at
    // once and decays fast with no held sustain; bells take odd, inharmonic
    // multiples with detune, mallets near-harmonic ones and the shortest decays.
    // 8 Celesta: soft inharmonic strikes an octave up.
    {8, {{{{31, 12, 6, 0, 0, 20, 1, 7, 3, 0}, {31, 10, 4, 6, 6, 2, 1, 2, 3, 0}, {31, 14, 6, 0, 0, 24, 1, 9, 7, 0}, {31, 10, 4, 6, 6, 4, 1, 4, 7, 0}}}, 4, 0, 0}},
    // 9 Glockenspiel: multiples 4 and 6 on the carriers: small metal bars.
    {9, {{{{31, 10, 5, 0, 0, 18, 1, 7, 3, 0}, {31, 9, 4, 6, 6, 0, 1, 4, 3, 0}, {31, 12, 5, 0, 0, 22, 1, 11, 7, 0}, {31, 9, 4, 6, 6, 4, 1, 6, 7, 0}}}, 4, 0, 0}},
    // 10 Music Box: fifth and ninth multiples modulate a pair of octave carriers.
    {10, {{{{31, 12, 6, 0, 0, 16, 1, 5, 1, 0}, {31, 10, 4, 7, 6, 2, 1, 2, 1, 0}, {31, 12, 6, 0, 0, 22, 1, 9, 5, 0}, {31, 10, 4, 7, 6, 4, 1, 2, 5, 0}}}, 4, 0, 0}},
    // 11 Vibraphone: soft modulation and amplitude-LFO sensitivity for the motor.
    {11, {{{{31, 10, 6, 0, 0, 24, 1, 1, 0, 0}, {28, 8, 3, 6, 6, 0, 1, 1, 0, 0}, {31, 10, 6, 0, 0, 28, 1, 4, 0, 0}, {28, 8, 3, 6, 6, 6, 1, 4, 0, 0}}}, 4, 0, 3}},
    // 12 Marimba: very short decays: a wooden bar.
    {12, {{{{31, 16, 8, 0, 0, 14, 1, 3, 0, 0}, {31, 13, 8, 7, 8, 0, 1, 1, 0, 0}, {31, 16, 8, 0, 0, 24, 1, 10, 0, 0}, {31, 14, 8, 7, 8, 8, 1, 4, 0, 0}}}, 4, 0, 0}},
    // 13 Xylophone: the shortest mallet decay, high harmonic multiples.
    {13, {{{{31, 17, 10, 0, 0, 14, 2, 4, 0, 0}, {31, 14, 9, 7, 8, 2, 2, 3, 0, 0}, {31, 17, 10, 0, 0, 20, 2, 7, 0, 0}, {31, 15, 9, 7, 8, 6, 2, 5, 0, 0}}}, 4, 2, 0}},
    // 14 Tubular Bells: slow decays and odd multiples: a long, clanging bell.
    {14, {{{{31, 7, 4, 0, 0, 16, 1, 7, 3, 0}, {31, 6, 3, 5, 4, 2, 1, 2, 3, 0}, {31, 8, 4, 0, 0, 18, 1, 11, 6, 0}, {31, 6, 3, 5, 4, 4, 1, 5, 6, 0}}}, 4, 0, 0}},
    // 15 Dulcimer: two detuned struck strings.
    {15, {{{{31, 12, 4, 0, 0, 10, 1, 3, 3, 0}, {31, 11, 4, 7, 6, 2, 1, 1, 3, 0}, {31, 12, 4, 0, 0, 10, 1, 3, 7, 0}, {31, 11, 4, 7, 6, 4, 1, 1, 7, 0}}}, 4, 3, 0}},
    // Organs: algorithm 7, four sine carriers on additive multiples (drawbars).
    // Instant attack, full sustain while held, quick release; total levels set
    // the registration, feedback on operator 1 adds key click and bite.
    // 16 Drawbar Organ: octaves 1, 2, 4, 8 falling off.
    {16, {{{{31, 0, 0, 9, 0, 0, 0, 1, 0, 0}, {31, 0, 0, 9, 0, 2, 0, 2, 0, 0}, {31, 0, 0, 9, 0, 6, 0, 4, 0, 0}, {31, 0, 0, 9, 0, 10, 0, 8, 0, 0}}}, 7, 0, 0}},
    // 17 Percussive Organ: a fifth above the octave and a fast amplitude LFO.
    {17, {{{{31, 0, 0, 9, 0, 0, 0, 1, 0, 1}, {31, 0, 0, 9, 0, 2, 0, 2, 0, 1}, {31, 0, 0, 9, 0, 4, 0, 3, 0, 1}, {31, 0, 0, 9, 0, 8, 0, 6, 0, 1}}}, 7, 3, 5}},
    // 18 Rock Organ: strong upper drawbars, feedback grit and a deep rotary LFO.
    {18, {{{{31, 0, 0, 8, 0, 0, 0, 1, 0, 2}, {31, 0, 0, 8, 0, 0, 0, 2, 0, 2}, {31, 0, 0, 8, 0, 4, 0, 3, 0, 2}, {31, 0, 0, 8, 0, 4, 0, 4, 0, 2}}}, 7, 5, 4}},
    // 19 Church Organ: a softer attack and slower release for a large room.
    {19, {{{{28, 0, 0, 7, 0, 0, 0, 1, 0, 0}, {28, 0, 0, 7, 0, 2, 0, 2, 0, 0}, {28, 0, 0, 7, 0, 6, 0, 4, 0, 0}, {28, 0, 0, 7, 0, 8, 0, 6, 0, 0}}}, 7, 0, 0}},
    // 20 Reed Organ: odd multiples and feedback: a pumped reed.
    {20, {{{{26, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {26, 0, 0, 8, 0, 4, 0, 2, 0, 0}, {26, 0, 0, 8, 0, 6, 0, 3, 0, 0}, {26, 0, 0, 8, 0, 10, 0, 5, 0, 0}}}, 7, 4, 0}},
    // 21 Accordion: pairs detuned both ways beat like the two reed banks.
    {21, {{{{26, 0, 0, 8, 0, 0, 0, 1, 1, 1}, {26, 0, 0, 8, 0, 2, 0, 1, 5, 1}, {26, 0, 0, 8, 0, 6, 0, 2, 1, 1}, {26, 0, 0, 8, 0, 8, 0, 3, 5, 1}}}, 7, 5, 2}},
    // 22 Harmonica: strong feedback for the breathy reed, gentle LFO.
    {22, {{{{24, 0, 0, 8, 0, 2, 0, 1, 0, 1}, {24, 0, 0, 8, 0, 2, 0, 2, 0, 1}, {24, 0, 0, 8, 0, 8, 0, 3, 0, 1}, {24, 0, 0, 8, 0, 8, 0, 4, 0, 1}}}, 7, 6, 1}},
    // 23 Tango Accordion: wider detune than the accordion.
    {23, {{{{24, 0, 0, 8, 0, 0, 0, 1, 2, 1}, {24, 0, 0, 8, 0, 2, 0, 1, 6, 1}, {24, 0, 0, 8, 0, 6, 0, 2, 2, 1}, {24, 0, 0, 8, 0, 10, 0, 2, 6, 1}}}, 7, 4, 2}},
    // Guitars: plucked strings. Instant attack, fast decay to a low sustain that
    // keeps falling, a short release; algorithm 4 for the acoustic and clean
    // guitars, feedback and algorithm 0 stacks for overdrive and distortion.
    // 24 Acoustic Guitar (nylon): soft modulation: a round nylon pluck.
    {24, {{{{31, 12, 4, 0, 0, 12, 1, 1, 3, 0}, {31, 11, 4, 7, 6, 2, 1, 1, 3, 0}, {31, 14, 5, 0, 0, 18, 1, 3, 7, 0}, {31, 12, 4, 7, 6, 4, 1, 2, 7, 0}}}, 4, 3, 0}},
    // 25 Acoustic Guitar (steel): higher modulator multiples for the steel's brightness.
    {25, {{{{31, 12, 4, 0, 0, 8, 1, 3, 3, 0}, {31, 11, 4, 7, 6, 2, 1, 1, 3, 0}, {31, 14, 5, 0, 0, 14, 1, 5, 7, 0}, {31, 12, 4, 7, 6, 4, 1, 2, 7, 0}}}, 4, 4, 0}},
    // 26 Electric Guitar (jazz): mellow, slower decay.
    {26, {{{{31, 13, 4, 0, 0, 12, 1, 1, 0, 0}, {31, 10, 3, 7, 5, 2, 1, 1, 0, 0}, {31, 14, 4, 0, 0, 16, 1, 2, 0, 0}, {31, 10, 3, 7, 5, 4, 1, 2, 0, 0}}}, 4, 2, 0}},
    // 27 Electric Guitar (clean): a touch brighter than the jazz guitar.
    {27, {{{{31, 12, 4, 0, 0, 10, 1, 3, 0, 0}, {31, 10, 3, 7, 5, 2, 1, 1, 0, 0}, {31, 12, 4, 0, 0, 14, 1, 4, 0, 0}, {31, 10, 3, 7, 5, 4, 1, 1, 0, 0}}}, 4, 3, 0}},
    // 28 Electric Guitar (muted): very short decays: palm-muted.
    {28, {{{{31, 16, 8, 0, 0, 10, 1, 3, 0, 0}, {31, 15, 8, 8, 8, 2, 1, 1, 0, 0}, {31, 16, 8, 0, 0, 14, 1, 5, 0, 0}, {31, 15, 8, 8, 8, 4, 1, 1, 0, 0}}}, 4, 4, 0}},
    // 29 Overdriven Guitar: a stacked chain with feedback, held longer.
    {29, {{{{31, 6, 2, 0, 0, 6, 1, 1, 0, 0}, {31, 6, 2, 0, 0, 10, 1, 3, 0, 0}, {31, 8, 2, 0, 0, 10, 1, 1, 0, 0}, {31, 8, 3, 7, 4, 0, 1, 1, 0, 0}}}, 0, 6, 0}},
    // 30 Distortion Guitar: full feedback and a hot chain: saturated.
    {30, {{{{31, 4, 1, 0, 0, 2, 1, 1, 0, 0}, {31, 4, 1, 0, 0, 8, 1, 2, 0, 0}, {31, 6, 1, 0, 0, 8, 1, 1, 0, 0}, {31, 6, 2, 7, 3, 0, 1, 1, 0, 0}}}, 0, 7, 0}},
    // 31 Guitar Harmonics: carriers on multiples 4 and 6: the overtones alone.
    {31, {{{{31, 12, 6, 0, 0, 16, 1, 7, 0, 0}, {31, 10, 5, 7, 6, 2, 1, 4, 0, 0}, {31, 12, 6, 0, 0, 20, 1, 9, 0, 0}, {31, 10, 5, 7, 6, 6, 1, 6, 0, 0}}}, 4, 0, 0}},
    // Basses: plucked or synthetic low strings. Low multiples, instant attack,
    // a decay to a held sustain; algorithm 0 or 4 with feedback for the
    // synthetic ones.
    // 32 Acoustic Bass: soft, round.
    {32, {{{{31, 12, 4, 0, 0, 16, 0, 1, 0, 0}, {31, 9, 3, 7, 5, 0, 0, 1, 0, 0}, {31, 12, 4, 0, 0, 22, 0, 1, 0, 0}, {31, 9, 3, 7, 5, 4, 0, 1, 0, 0}}}, 4, 2, 0}},
    // 33 Electric Bass (finger): a second-multiple modulator adds growl.
    {33, {{{{31, 12, 3, 0, 0, 12, 0, 1, 0, 0}, {31, 9, 2, 7, 4, 0, 0, 1, 0, 0}, {31, 12, 3, 0, 0, 18, 0, 2, 0, 0}, {31, 9, 2, 7, 4, 4, 0, 1, 0, 0}}}, 4, 3, 0}},
    // 34 Electric Bass (pick): brighter, with a snappier decay.
    {34, {{{{31, 14, 4, 0, 0, 8, 0, 1, 0, 0}, {31, 10, 3, 7, 4, 0, 0, 1, 0, 0}, {31, 14, 4, 0, 0, 12, 0, 3, 0, 0}, {31, 10, 3, 7, 4, 4, 0, 1, 0, 0}}}, 4, 4, 0}},
    // 35 Fretless Bass: a softer attack and little modulation.
    {35, {{{{31, 10, 3, 0, 0, 20, 0, 1, 0, 0}, {28, 7, 2, 7, 4, 0, 0, 1, 0, 0}, {31, 10, 3, 0, 0, 24, 0, 1, 0, 0}, {28, 7, 2, 7, 4, 4, 0, 1, 0, 0}}}, 4, 1, 0}},
    // 36 Slap Bass 1: a hard, short fifth-multiple strike.
    {36, {{{{31, 15, 6, 0, 0, 6, 0, 1, 0, 0}, {31, 12, 5, 7, 6, 0, 0, 1, 0, 0}, {31, 15, 6, 0, 0, 10, 0, 5, 0, 0}, {31, 12, 5, 7, 6, 4, 0, 1, 0, 0}}}, 4, 5, 0}},
    // 37 Slap Bass 2: more feedback and a seventh multiple.
    {37, {{{{31, 15, 6, 0, 0, 4, 0, 1, 0, 0}, {31, 12, 5, 7, 6, 0, 0, 1, 0, 0}, {31, 15, 6, 0, 0, 8, 0, 7, 0, 0}, {31, 12, 5, 7, 6, 4, 0, 2, 0, 0}}}, 4, 6, 0}},
    // 38 Synth Bass 1: a saw-like stacked chain.
    {38, {{{{31, 8, 2, 0, 0, 6, 0, 1, 0, 0}, {31, 8, 2, 0, 0, 14, 0, 1, 0, 0}, {31, 8, 2, 0, 0, 18, 0, 1, 0, 0}, {31, 8, 3, 7, 4, 0, 0, 1, 0, 0}}}, 0, 6, 0}},
    // 39 Synth Bass 2: two detuned pairs for a fatter tone.
    {39, {{{{31, 6, 2, 0, 0, 10, 0, 1, 2, 0}, {31, 8, 3, 7, 4, 0, 0, 1, 2, 0}, {31, 6, 2, 0, 0, 10, 0, 1, 6, 0}, {31, 8, 3, 7, 4, 2, 0, 1, 6, 0}}}, 4, 5, 0}},
    // Strings: bowed sounds attack slowly and hold with almost no sustain fall;
    // modulator levels set the rosin. Pizzicato, harp and timpani are plucked or
    // struck instead: instant attack, fast decay.
    // 40 Violin: a slow bow, bright modulators and a gentle vibrato-like LFO.
    {40, {{{{18, 4, 0, 0, 2, 16, 1, 1, 2, 1}, {16, 2, 0, 7, 2, 0, 1, 1, 2, 1}, {18, 4, 0, 0, 2, 18, 1, 3, 6, 1}, {16, 2, 0, 7, 2, 4, 1, 1, 6, 1}}}, 4, 3, 1}},
    // 41 Viola: slower and darker than the violin.
    {41, {{{{17, 4, 0, 0, 2, 16, 1, 1, 2, 1}, {15, 2, 0, 7, 2, 0, 1, 1, 2, 1}, {17, 4, 0, 0, 2, 20, 1, 2, 6, 1}, {15, 2, 0, 7, 2, 4, 1, 1, 6, 1}}}, 4, 3, 1}},
    // 42 Cello: more feedback: a thicker bow.
    {42, {{{{16, 4, 0, 0, 2, 14, 1, 1, 2, 1}, {14, 2, 0, 7, 2, 0, 1, 1, 2, 1}, {16, 4, 0, 0, 2, 20, 1, 2, 6, 1}, {14, 2, 0, 7, 2, 4, 1, 1, 6, 1}}}, 4, 4, 1}},
    // 43 Contrabass: the slowest and lowest bow.
    {43, {{{{15, 4, 0, 0, 2, 14, 0, 1, 0, 1}, {14, 2, 0, 7, 2, 0, 0, 1, 0, 1}, {15, 4, 0, 0, 2, 20, 0, 1, 0, 1}, {14, 2, 0, 7, 2, 4, 0, 1, 0, 1}}}, 4, 4, 1}},
    // 44 Tremolo Strings: a fast amplitude LFO at full sensitivity.
    {44, {{{{20, 4, 0, 0, 2, 16, 1, 1, 2, 3}, {18, 2, 0, 7, 2, 0, 1, 1, 2, 3}, {20, 4, 0, 0, 2, 18, 1, 2, 6, 3}, {18, 2, 0, 7, 2, 4, 1, 1, 6, 3}}}, 4, 3, 5}},
    // 45 Pizzicato Strings: plucked: short decays.
    {45, {{{{31, 14, 6, 0, 0, 12, 1, 1, 0, 0}, {31, 13, 6, 8, 8, 2, 1, 1, 0, 0}, {31, 14, 6, 0, 0, 18, 1, 2, 0, 0}, {31, 13, 6, 8, 8, 4, 1, 1, 0, 0}}}, 4, 2, 0}},
    // 46 Orchestral Harp: soft modulation and a long ring.
    {46, {{{{31, 10, 3, 0, 0, 20, 1, 1, 1, 0}, {31, 8, 2, 6, 5, 0, 1, 1, 1, 0}, {31, 10, 3, 0, 0, 22, 1, 2, 5, 0}, {31, 8, 2, 6, 5, 4, 1, 2, 5, 0}}}, 4, 1, 0}},
    // 47 Timpani: a low struck skin with a fast-falling overtone.
    {47, {{{{31, 12, 5, 0, 0, 10, 0, 1, 0, 0}, {31, 9, 4, 6, 6, 0, 0, 1, 0, 0}, {31, 14, 6, 0, 0, 14, 0, 3, 3, 0}, {31, 10, 4, 6, 6, 4, 0, 1, 3, 0}}}, 4, 4, 0}},
    // Ensembles: many players at once, so detuned carriers; slow attacks that
    // hold, long releases. Choirs take soft modulation and the amplitude LFO;
    // the orchestra hit is struck, loud and short.
    // 48 String Ensemble 1: carriers 2 and 4 detuned against each other through algorithm 4.
    {48, {{{{17, 3, 0, 0, 1, 22, 1, 1, 0, 0}, {16, 0, 0, 6, 0, 4, 1, 1, 1, 0}, {17, 3, 0, 0, 1, 22, 1, 1, 0, 0}, {16, 0, 0, 6, 0, 4, 1, 1, 5, 0}}}, 2, 3, 0}},
    // 49 String Ensemble 2: slower attack and release.
    {49, {{{{14, 3, 0, 0, 1, 22, 1, 1, 0, 0}, {13, 0, 0, 5, 0, 4, 1, 1, 1, 0}, {14, 3, 0, 0, 1, 22, 1, 1, 0, 0}, {13, 0, 0, 5, 0, 4, 1, 1, 5, 0}}}, 4, 3, 0}},
    // 50 Synth Strings 1: more feedback: a sawtooth section.
    {50, {{{{18, 2, 0, 0, 1, 18, 1, 1, 0, 0}, {18, 0, 0, 6, 0, 4, 1, 1, 2, 0}, {18, 2, 0, 0, 1, 18, 1, 1, 0, 0}, {18, 0, 0, 6, 0, 4, 1, 1, 6, 0}}}, 4, 5, 0}},
    // 51 Synth Strings 2: the widest detune, slower.
    {51, {{{{15, 2, 0, 0, 1, 20, 1, 1, 0, 0}, {15, 0, 0, 5, 0, 4, 1, 1, 3, 0}, {15, 2, 0, 0, 1, 20, 1, 1, 0, 0}, {15, 0, 0, 5, 0, 4, 1, 1, 7, 0}}}, 4, 4, 0}},
    // 52 Choir Aahs: barely modulated detuned carriers with a slow LFO.
    {52, {{{{14, 0, 0, 0, 0, 28, 1, 1, 0, 1}, {13, 0, 0, 6, 0, 4, 1, 1, 1, 1}, {14, 0, 0, 0, 0, 30, 1, 2, 0, 1}, {13, 0, 0, 6, 0, 6, 1, 1, 5, 1}}}, 4, 2, 1}},
    // 53 Voice Oohs: nearly pure sines: a closed vowel.
    {53, {{{{14, 0, 0, 0, 0, 34, 1, 1, 0, 1}, {13, 0, 0, 6, 0, 4, 1, 1, 1, 1}, {14, 0, 0, 0, 0, 34, 1, 1, 0, 1}, {13, 0, 0, 6, 0, 6, 1, 1, 5, 1}}}, 4, 1, 1}},
    // 54 Synth Voice: a third multiple for a synthetic vowel.
    {54, {{{{16, 0, 0, 0, 0, 24, 1, 1, 0, 1}, {16, 0, 0, 6, 0, 4, 1, 1, 2, 1}, {16, 0, 0, 0, 0, 26, 1, 3, 0, 1}, {16, 0, 0, 6, 0, 6, 1, 1, 6, 1}}}, 4, 3, 2}},
    // 55 Orchestra Hit: everything at once, then gone.
    {55, {{{{31, 10, 4, 0, 0, 6, 1, 1, 0, 0}, {31, 9, 4, 6, 6, 0, 1, 1, 0, 0}, {31, 10, 4, 0, 0, 8, 1, 3, 3, 0}, {31, 9, 4, 6, 6, 2, 1, 2, 3, 0}}}, 4, 5, 0}},
    // Brass: blown, so a moderate attack and a held sustain; feedback on
    // operator 1 and modulators that stay up give the brassy edge, muted
    // brass drops the modulation.
    // 56 Trumpet: the reference brass.
    {56, {{{{22, 0, 0, 0, 0, 1, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 8, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 4, 4, 0}},
    // 57 Trombone: a slower lip and less edge.
    {57, {{{{20, 0, 0, 0, 0, 6, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 12, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 2, 0, 1, 0, 0}}}, 4, 3, 0}},
    // 58 Tuba: dark: the least modulation.
    {58, {{{{20, 0, 0, 0, 0, 8, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 14, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 2, 0, 1, 0, 0}}}, 4, 2, 0}},
    // 59 Muted Trumpet: little modulation and feedback.
    {59, {{{{22, 0, 0, 0, 0, 16, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 20, 0, 2, 0, 0}, {22, 0, 0, 8, 0, 2, 0, 1, 0, 0}}}, 4, 1, 0}},
    // 60 French Horn: a soft, slow attack.
    {60, {{{{18, 0, 0, 0, 0, 12, 0, 1, 0, 0}, {18, 0, 0, 7, 0, 0, 0, 1, 0, 0}, {18, 0, 0, 0, 0, 16, 0, 1, 0, 0}, {18, 0, 0, 7, 0, 2, 0, 1, 0, 0}}}, 4, 2, 0}},
    // 61 Brass Section: the trumpet with detuned pairs.
    {61, {{{{22, 0, 0, 0, 0, 4, 0, 1, 1, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 1, 0}, {22, 0, 0, 0, 0, 8, 0, 1, 5, 0}, {22, 0, 0, 8, 0, 2, 0, 1, 5, 0}}}, 4, 4, 0}},
    // 62 Synth Brass 1: a quick attack and a modulator that falls a little.
    {62, {{{{24, 2, 0, 0, 1, 4, 0, 1, 2, 0}, {24, 0, 0, 8, 0, 0, 0, 1, 2, 0}, {24, 2, 0, 0, 1, 8, 0, 1, 6, 0}, {24, 0, 0, 8, 0, 2, 0, 1, 6, 0}}}, 4, 5, 0}},
    // 63 Synth Brass 2: slower, with an octave modulator.
    {63, {{{{20, 3, 0, 0, 2, 6, 0, 1, 2, 0}, {20, 0, 0, 7, 0, 0, 0, 1, 2, 0}, {20, 3, 0, 0, 2, 10, 0, 2, 6, 0}, {20, 0, 0, 7, 0, 2, 0, 1, 6, 0}}}, 4, 5, 0}},
    // Reeds: blown, so a moderate attack and a held sustain. Saxophones take a
    // feedback-driven chain, the double reeds (oboe, horn, bassoon) high
    // modulation, the clarinet odd multiples only (a hollow, odd-harmonic tube).
    // 64 Soprano Sax: a bright stacked chain.
    {64, {{{{22, 0, 0, 0, 0, 10, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 14, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 16, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 0, 4, 0}},
    // 65 Alto Sax: more feedback, a little darker.
    {65, {{{{21, 0, 0, 0, 0, 10, 0, 1, 0, 0}, {21, 0, 0, 0, 0, 16, 0, 1, 0, 0}, {21, 0, 0, 0, 0, 18, 0, 1, 0, 0}, {21, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 0, 5, 0}},
    // 66 Tenor Sax: slower and darker again.
    {66, {{{{20, 0, 0, 0, 0, 12, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 16, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 20, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 0, 5, 0}},
    // 67 Baritone Sax: the most feedback, the least chain.
    {67, {{{{20, 0, 0, 0, 0, 12, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 18, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 22, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 0, 6, 0}},
    // 68 Oboe: third and fifth multiples: a nasal double reed.
    {68, {{{{22, 0, 0, 0, 0, 14, 0, 3, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 20, 0, 5, 0, 0}, {22, 0, 0, 8, 0, 4, 0, 2, 0, 0}}}, 4, 2, 0}},
    // 69 English Horn: the oboe, darker and slower.
    {69, {{{{20, 0, 0, 0, 0, 16, 0, 3, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 22, 0, 5, 0, 0}, {20, 0, 0, 8, 0, 4, 0, 1, 0, 0}}}, 4, 2, 0}},
    // 70 Bassoon: a buzzy low reed.
    {70, {{{{20, 0, 0, 0, 0, 12, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {20, 0, 0, 0, 0, 18, 0, 3, 0, 0}, {20, 0, 0, 8, 0, 4, 0, 1, 0, 0}}}, 4, 3, 0}},
    // 71 Clarinet: modulators at twice their carriers: odd harmonics only.
    {71, {{{{22, 0, 0, 0, 0, 12, 0, 2, 0, 0}, {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {22, 0, 0, 0, 0, 22, 0, 6, 0, 0}, {22, 0, 0, 8, 0, 6, 0, 3, 0, 0}}}, 4, 0, 0}},
    // Pipes: blown air columns, near-pure sines. A moderate attack, full hold,
    // a modest release; light feedback on a quiet operator 1 adds the breath,
    // algorithm 6 keeps two sine carriers beside the breathy pair.
    // 72 Piccolo: an octave up, little breath.
    {72, {{{{24, 0, 0, 0, 0, 30, 0, 2, 0, 0}, {24, 0, 0, 8, 0, 4, 0, 2, 0, 0}, {24, 0, 0, 8, 0, 20, 0, 4, 0, 0}, {24, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 3, 0}},
    // 73 Flute: a soft octave partial over the fundamental.
    {73, {{{{22, 0, 0, 0, 0, 28, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 4, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 20, 0, 2, 0, 0}, {22, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 4, 0}},
    // 74 Recorder: a twelfth partial, hardly any breath.
    {74, {{{{24, 0, 0, 0, 0, 32, 0, 1, 0, 0}, {24, 0, 0, 8, 0, 4, 0, 1, 0, 0}, {24, 0, 0, 8, 0, 18, 0, 3, 0, 0}, {24, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 2, 0}},
    // 75 Pan Flute: strong breath.
    {75, {{{{20, 0, 0, 0, 0, 24, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 4, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 24, 0, 2, 0, 0}, {20, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 6, 0}},
    // 76 Blown Bottle: mostly breath over a sine.
    {76, {{{{18, 0, 0, 0, 0, 20, 0, 1, 0, 0}, {18, 0, 0, 8, 0, 4, 0, 1, 0, 0}, {18, 0, 0, 8, 0, 26, 0, 2, 0, 0}, {18, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}},
    // 77 Shakuhachi: breath with a slow wavering LFO.
    {77, {{{{18, 0, 0, 0, 0, 26, 0, 1, 0, 1}, {18, 0, 0, 8, 0, 4, 0, 1, 0, 1}, {18, 0, 0, 8, 0, 20, 0, 2, 0, 1}, {18, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 5, 1}},
    // 78 Whistle: a single near-pure sine an octave up.
    {78, {{{{26, 0, 0, 0, 0, 36, 0, 1, 0, 0}, {26, 0, 0, 8, 0, 4, 0, 2, 0, 0}, {26, 0, 0, 8, 0, 127, 0, 1, 0, 0}, {26, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 1, 0}},
    // 79 Ocarina: a round sine with a faint twelfth.
    {79, {{{{22, 0, 0, 0, 0, 34, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 4, 0, 1, 0, 0}, {22, 0, 0, 8, 0, 30, 0, 3, 0, 0}, {22, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 1, 0}},
    // Synth leads: instant attack, full hold, a short release. Square leads on
    // algorithm 6 with strong feedback, saw leads on stacked chains, the rest
    // mix the two with detune, voice-like modulation or fifths.
    // 80 Lead 1 (square): the reference lead.
    {80, {{{{31, 0, 0, 15, 0, 4, 0, 2, 0, 0}, {31, 0, 0, 15, 0, 1, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 5, 0}},
    // 81 Lead 2 (sawtooth): a stacked chain with feedback.
    {81, {{{{31, 0, 0, 15, 0, 6, 0, 1, 0, 0}, {31, 0, 0, 15, 0, 18, 0, 1, 0, 0}, {31, 0, 0, 15, 0, 22, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 0, 0, 1, 0, 0}}}, 0, 6, 0}},
    // 82 Lead 3 (calliope): breathy sines like a steam organ.
    {82, {{{{26, 0, 0, 9, 0, 30, 0, 1, 0, 0}, {26, 0, 0, 9, 0, 4, 0, 1, 0, 0}, {26, 0, 0, 9, 0, 20, 0, 2, 0, 0}, {26, 0, 0, 9, 0, 127, 0, 1, 0, 0}}}, 6, 4, 0}},
    // 83 Lead 4 (chiff): a brighter breath.
    {83, {{{{31, 0, 0, 10, 0, 10, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 2, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 18, 0, 2, 0, 0}, {31, 0, 0, 10, 0, 127, 0, 1, 0, 0}}}, 6, 6, 0}},
    // 84 Lead 5 (charang): full feedback: a distorted pluck held.
    {84, {{{{31, 0, 0, 10, 0, 4, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 12, 0, 2, 0, 0}, {31, 0, 0, 10, 0, 16, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 0, 0, 1, 0, 0}}}, 0, 7, 0}},
    // 85 Lead 6 (voice): soft vowel modulation and a slow LFO.
    {85, {{{{24, 0, 0, 10, 0, 20, 0, 1, 0, 1}, {24, 0, 0, 10, 0, 2, 0, 1, 0, 1}, {24, 0, 0, 10, 0, 24, 0, 3, 0, 1}, {24, 0, 0, 10, 0, 4, 0, 1, 0, 1}}}, 4, 2, 1}},
    // 86 Lead 7 (fifths): the second carrier a fifth up (multiple 3 against 2).
    {86, {{{{31, 0, 0, 10, 0, 8, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 2, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 8, 0, 3, 0, 0}, {31, 0, 0, 10, 0, 4, 0, 3, 0, 0}}}, 4, 5, 0}},
    // 87 Lead 8 (bass + lead): two modulators into a detuned chain.
    {87, {{{{31, 0, 0, 10, 0, 8, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 18, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 6, 0, 1, 3, 0}, {31, 0, 0, 10, 0, 0, 0, 1, 7, 0}}}, 1, 6, 0}},
    // Synth pads: slow attacks, full hold and long releases; carriers detuned
    // against each other for width, soft modulation, the amplitude LFO for
    // motion.
    // 88 Pad 1 (new age): soft sines detuned, gentle LFO.
    {88, {{{{14, 0, 0, 0, 0, 28, 0, 1, 0, 1}, {14, 0, 0, 5, 0, 6, 0, 1, 2, 1}, {14, 0, 0, 0, 0, 28, 0, 1, 0, 1}, {14, 0, 0, 5, 0, 6, 0, 1, 6, 1}}}, 4, 2, 1}},
    // 89 Pad 2 (warm): a little more modulation.
    {89, {{{{15, 0, 0, 0, 0, 20, 0, 1, 0, 0}, {15, 0, 0, 5, 0, 6, 0, 1, 2, 0}, {15, 0, 0, 0, 0, 20, 0, 1, 0, 0}, {15, 0, 0, 5, 0, 6, 0, 1, 6, 0}}}, 4, 3, 0}},
    // 90 Pad 3 (polysynth): bright and buzzy.
    {90, {{{{16, 0, 0, 0, 0, 10, 0, 1, 0, 0}, {16, 0, 0, 6, 0, 8, 0, 1, 3, 0}, {16, 0, 0, 0, 0, 10, 0, 2, 0, 0}, {16, 0, 0, 6, 0, 8, 0, 1, 7, 0}}}, 4, 6, 0}},
    // 91 Pad 4 (choir): near-pure, slow, with a vowel LFO.
    {91, {{{{13, 0, 0, 0, 0, 30, 0, 1, 0, 1}, {13, 0, 0, 5, 0, 6, 0, 1, 1, 1}, {13, 0, 0, 0, 0, 30, 0, 2, 0, 1}, {13, 0, 0, 5, 0, 6, 0, 1, 5, 1}}}, 4, 1, 2}},
    // 92 Pad 5 (bowed): odd multiples bowed slowly.
    {92, {{{{18, 0, 0, 0, 0, 18, 0, 3, 0, 0}, {14, 0, 0, 5, 0, 6, 0, 1, 2, 0}, {18, 0, 0, 0, 0, 22, 0, 5, 0, 0}, {14, 0, 0, 5, 0, 6, 0, 2, 6, 0}}}, 4, 0, 0}},
    // 93 Pad 6 (metallic): a seventh-multiple modulator and a fast LFO.
    {93, {{{{16, 0, 0, 0, 0, 16, 0, 1, 1, 2}, {16, 0, 0, 5, 0, 6, 0, 1, 1, 2}, {16, 0, 0, 0, 0, 16, 0, 7, 5, 2}, {16, 0, 0, 5, 0, 8, 0, 1, 5, 2}}}, 4, 3, 4}},
    // 94 Pad 7 (halo): an octave pair: a slow shimmer.
    {94, {{{{12, 0, 0, 0, 0, 24, 0, 1, 0, 1}, {12, 0, 0, 4, 0, 6, 0, 2, 2, 1}, {12, 0, 0, 0, 0, 24, 0, 1, 0, 1}, {12, 0, 0, 4, 0, 6, 0, 1, 6, 1}}}, 4, 2, 1}},
    // 95 Pad 8 (sweep): feedback and the widest detune.
    {95, {{{{12, 0, 0, 0, 0, 14, 0, 1, 0, 1}, {12, 0, 0, 4, 0, 6, 0, 1, 3, 1}, {12, 0, 0, 0, 0, 14, 0, 1, 0, 1}, {12, 0, 0, 4, 0, 6, 0, 1, 7, 1}}}, 4, 5, 3}},
    // Synth effects: each a character rather than a family; most hold with
    // long releases, bells and drops are struck, noisy ones (rain, goblins)
    // take feedback noise on operator 1.
    // 96 FX 1 (rain): feedback noise plus a falling sine.
    {96, {{{{31, 0, 0, 0, 0, 8, 0, 1, 0, 0}, {31, 10, 4, 6, 6, 2, 0, 1, 0, 0}, {31, 10, 4, 0, 0, 28, 0, 1, 0, 0}, {31, 10, 4, 6, 6, 8, 0, 6, 0, 0}}}, 6, 7, 0}},
    // 97 FX 2 (soundtrack): a slow, wide pad.
    {97, {{{{14, 0, 0, 0, 0, 18, 0, 1, 0, 1}, {14, 0, 0, 5, 0, 6, 0, 1, 3, 1}, {14, 0, 0, 0, 0, 18, 0, 2, 0, 1}, {14, 0, 0, 5, 0, 6, 0, 1, 7, 1}}}, 4, 3, 2}},
    // 98 FX 3 (crystal): a bell an octave up.
    {98, {{{{31, 10, 4, 0, 0, 16, 1, 7, 0, 0}, {31, 8, 3, 6, 6, 2, 1, 2, 0, 0}, {31, 10, 4, 0, 0, 18, 1, 9, 3, 0}, {31, 8, 3, 6, 6, 4, 1, 4, 3, 0}}}, 4, 0, 0}},
    // 99 FX 4 (atmosphere): a held pad with a deep LFO.
    {99, {{{{18, 0, 0, 0, 0, 14, 0, 1, 0, 2}, {18, 0, 0, 5, 0, 6, 0, 1, 2, 2}, {18, 0, 0, 0, 0, 20, 0, 3, 0, 2}, {18, 0, 0, 5, 0, 6, 0, 1, 6, 2}}}, 4, 4, 3}},
    // 100 FX 5 (brightness): a bright struck bell that rings.
    {100, {{{{31, 6, 2, 0, 0, 14, 1, 5, 0, 0}, {31, 5, 2, 5, 4, 2, 1, 1, 0, 0}, {31, 6, 2, 0, 0, 18, 1, 7, 3, 0}, {31, 5, 2, 5, 4, 4, 1, 2, 3, 0}}}, 4, 0, 0}},
    // 101 FX 6 (goblins): feedback and a very fast LFO.
    {101, {{{{12, 0, 0, 0, 0, 20, 0, 1, 0, 3}, {12, 0, 0, 4, 0, 6, 0, 1, 2, 3}, {12, 0, 0, 0, 0, 20, 0, 1, 0, 3}, {12, 0, 0, 4, 0, 6, 0, 1, 6, 3}}}, 4, 6, 6}},
    // 102 FX 7 (echoes): a held tone with a quick LFO flutter.
    {102, {{{{31, 0, 0, 0, 0, 10, 0, 1, 0, 1}, {31, 0, 0, 6, 0, 4, 0, 1, 0, 1}, {31, 0, 0, 0, 0, 14, 0, 2, 0, 1}, {31, 0, 0, 6, 0, 6, 0, 1, 4, 1}}}, 4, 3, 5}},
    // 103 FX 8 (sci-fi): odd multiples swelling in.
    {103, {{{{16, 0, 0, 0, 0, 12, 0, 3, 0, 1}, {16, 0, 0, 5, 0, 6, 0, 1, 1, 1}, {16, 0, 0, 0, 0, 14, 0, 5, 0, 1}, {16, 0, 0, 5, 0, 6, 0, 2, 5, 1}}}, 4, 4, 1}},
    // Ethnic instruments: sitar, banjo, shamisen, koto and kalimba are plucked
    // (instant attack, fast decay, low sustain), the bagpipe, fiddle and shanai
    // blown or bowed (slower attack, full hold).
    // 104 Sitar: heavy feedback for the buzzing bridge.
    {104, {{{{31, 10, 3, 0, 0, 6, 1, 1, 0, 0}, {31, 9, 3, 7, 5, 2, 1, 1, 0, 0}, {31, 12, 4, 0, 0, 10, 1, 3, 3, 0}, {31, 10, 3, 7, 5, 4, 1, 1, 3, 0}}}, 4, 6, 0}},
    // 105 Banjo: short decays, twangy multiples.
    {105, {{{{31, 16, 6, 0, 0, 8, 1, 3, 0, 0}, {31, 14, 6, 7, 7, 2, 1, 1, 0, 0}, {31, 16, 6, 0, 0, 12, 1, 5, 0, 0}, {31, 14, 6, 7, 7, 4, 1, 2, 0, 0}}}, 4, 4, 0}},
    // 106 Shamisen: a hard, short slap.
    {106, {{{{31, 16, 6, 0, 0, 6, 1, 1, 0, 0}, {31, 15, 6, 7, 7, 2, 1, 1, 0, 0}, {31, 16, 6, 0, 0, 10, 1, 4, 0, 0}, {31, 15, 6, 7, 7, 4, 1, 1, 0, 0}}}, 4, 5, 0}},
    // 107 Koto: two detuned plucked strings.
    {107, {{{{31, 12, 4, 0, 0, 10, 1, 3, 1, 0}, {31, 11, 4, 7, 6, 2, 1, 1, 1, 0}, {31, 12, 4, 0, 0, 14, 1, 5, 5, 0}, {31, 11, 4, 7, 6, 4, 1, 1, 5, 0}}}, 4, 3, 0}},
    // 108 Kalimba: a soft struck tine.
    {108, {{{{31, 13, 6, 0, 0, 20, 1, 5, 0, 0}, {31, 11, 5, 6, 7, 2, 1, 1, 0, 0}, {31, 13, 6, 0, 0, 24, 1, 7, 0, 0}, {31, 11, 5, 6, 7, 4, 1, 3, 0, 0}}}, 4, 0, 0}},
    // 109 Bag pipe: a nasal chain with feedback.
    {109, {{{{24, 0, 0, 0, 0, 6, 0, 1, 0, 0}, {24, 0, 0, 0, 0, 14, 0, 3, 0, 0}, {24, 0, 0, 0, 0, 18, 0, 1, 0, 0}, {24, 0, 0, 8, 0, 0, 0, 1, 0, 0}}}, 0, 6, 0}},
    // 110 Fiddle: the violin, brighter.
    {110, {{{{20, 4, 0, 0, 2, 12, 1, 1, 2, 1}, {18, 2, 0, 7, 2, 0, 1, 1, 2, 1}, {20, 4, 0, 0, 2, 16, 1, 3, 6, 1}, {18, 2, 0, 7, 2, 4, 1, 1, 6, 1}}}, 4, 4, 1}},
    // 111 Shanai: the oboe recipe, brighter and with feedback.
    {111, {{{{24, 0, 0, 0, 0, 10, 0, 3, 0, 0}, {24, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {24, 0, 0, 0, 0, 16, 0, 5, 0, 0}, {24, 0, 0, 8, 0, 4, 0, 1, 0, 0}}}, 4, 4, 0}},
    // Percussive: pitched strikes. Instant attack, fast decay to nothing, no
    // sustain; bells odd multiples, drums low sines with a falling overtone,
    // the reverse cymbal a slow attack of feedback noise.
    // 112 Tinkle Bell: high inharmonic bell.
    {112, {{{{31, 10, 4, 0, 0, 16, 1, 9, 3, 0}, {31, 9, 4, 6, 6, 2, 1, 4, 3, 0}, {31, 10, 4, 0, 0, 18, 1, 11, 7, 0}, {31, 9, 4, 6, 6, 4, 1, 6, 7, 0}}}, 4, 0, 0}},
    // 113 Agogo: short metal cowbell-like strikes.
    {113, {{{{31, 14, 8, 0, 0, 12, 1, 5, 0, 0}, {31, 12, 8, 7, 8, 2, 1, 3, 0, 0}, {31, 14, 8, 0, 0, 16, 1, 7, 0, 0}, {31, 12, 8, 7, 8, 4, 1, 4, 0, 0}}}, 4, 2, 0}},
    // 114 Steel Drums: a ringing pan.
    {114, {{{{31, 10, 5, 0, 0, 14, 1, 3, 0, 0}, {31, 9, 4, 6, 6, 2, 1, 1, 0, 0}, {31, 10, 5, 0, 0, 20, 1, 7, 3, 0}, {31, 9, 4, 6, 6, 4, 1, 2, 3, 0}}}, 4, 1, 0}},
    // 115 Woodblock: the shortest decays.
    {115, {{{{31, 20, 14, 0, 0, 10, 2, 5, 0, 0}, {31, 18, 14, 8, 10, 2, 2, 3, 0, 0}, {31, 20, 14, 0, 0, 16, 2, 7, 0, 0}, {31, 18, 14, 8, 10, 6, 2, 4, 0, 0}}}, 4, 3, 0}},
    // 116 Taiko Drum: a deep skin with a short overtone.
    {116, {{{{31, 14, 8, 0, 0, 8, 0, 1, 0, 0}, {31, 12, 7, 7, 8, 0, 0, 1, 0, 0}, {31, 14, 8, 0, 0, 14, 0, 3, 0, 0}, {31, 12, 7, 7, 8, 4, 0, 1, 0, 0}}}, 4, 4, 0}},
    // 117 Melodic Tom: a pitched tom.
    {117, {{{{31, 14, 8, 0, 0, 14, 1, 1, 0, 0}, {31, 12, 7, 7, 8, 0, 1, 1, 0, 0}, {31, 14, 8, 0, 0, 18, 1, 2, 0, 0}, {31, 12, 7, 7, 8, 4, 1, 1, 0, 0}}}, 4, 2, 0}},
    // 118 Synth Drum: a detuned electronic tom.
    {118, {{{{31, 14, 8, 0, 0, 10, 1, 1, 0, 0}, {31, 12, 7, 7, 8, 0, 1, 1, 0, 0}, {31, 14, 8, 0, 0, 12, 1, 1, 3, 0}, {31, 12, 7, 7, 8, 4, 1, 1, 7, 0}}}, 4, 5, 0}},
    // 119 Reverse Cymbal: noise swelling in.
    {119, {{{{12, 0, 0, 0, 0, 4, 0, 1, 0, 0}, {12, 0, 0, 8, 0, 0, 0, 1, 0, 0}, {12, 0, 0, 8, 0, 127, 0, 1, 0, 0}, {12, 0, 0, 8, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}},
    // Sound effects: feedback noise on operator 1 for the noisy ones (fret
    // noise, breath, seashore, helicopter, applause, gunshot), fast pitched
    // sines with the LFO for the bird and the telephone.
    // 120 Guitar Fret Noise: a short scrape of noise.
    {120, {{{{31, 18, 12, 0, 0, 4, 2, 1, 0, 0}, {31, 16, 12, 8, 10, 2, 2, 3, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}},
    // 121 Breath Noise: held noise.
    {121, {{{{20, 0, 0, 0, 0, 6, 0, 1, 0, 0}, {20, 0, 0, 8, 0, 2, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}},
    // 122 Seashore: slow noise with the slowest LFO: waves.
    {122, {{{{10, 0, 0, 0, 0, 4, 0, 1, 0, 3}, {10, 0, 0, 4, 0, 0, 0, 1, 0, 3}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}},
    // 123 Bird Tweet: high sines chirped by a fast LFO.
    {123, {{{{31, 0, 0, 0, 0, 14, 0, 4, 0, 3}, {28, 0, 0, 8, 0, 4, 0, 6, 0, 3}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 2, 5}},
    // 124 Telephone Ring: a bell tone chopped by the fastest LFO.
    {124, {{{{31, 0, 0, 0, 0, 16, 0, 5, 0, 3}, {31, 0, 0, 10, 0, 2, 0, 4, 0, 3}, {31, 0, 0, 0, 0, 127, 0, 1, 0, 0}, {31, 0, 0, 10, 0, 6, 0, 4, 0, 3}}}, 4, 0, 7}},
    // 125 Helicopter: noise beaten by a fast LFO.
    {125, {{{{24, 0, 0, 0, 0, 2, 0, 1, 0, 3}, {24, 0, 0, 8, 0, 2, 0, 1, 0, 3}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 6}},
    // 126 Applause: a swell of noise with a flutter.
    {126, {{{{16, 0, 0, 0, 0, 2, 0, 1, 0, 2}, {16, 0, 0, 6, 0, 2, 0, 1, 0, 2}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 2}},
    // 127 Gunshot: a loud, instant burst of noise.
    {127, {{{{31, 14, 10, 0, 0, 0, 0, 1, 0, 0}, {31, 12, 10, 6, 10, 0, 0, 1, 0, 0}, {31, 16, 12, 0, 0, 4, 0, 1, 0, 0}, {31, 14, 12, 6, 10, 0, 0, 1, 0, 0}}}, 6, 7, 0}},
};

constexpr FmDrumRecord kDrums[] = {
    // Drums: kicks and toms are pitched sines with a fast decay, snares and
    // hi-hats feedback noise on operator 1, cymbals noise with the lfo. Each
    // row: the key it answers, then the patch, the key it sounds at, its
    // panpot and its exclusive group.
    // -1 Default drum: a short burst of feedback noise; default drums cut each other off.
    {-1, {{{{{31, 0, 17, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 0, 15, 0, 127, 0, 1, 0, 0}, {31, 0, 0, 15, 0, 127, 0, 1, 0, 0}, {31, 0, 0, 15, 0, 127, 0, 1, 0, 0}}}, 7, 7, 0}, 36, 8192, 1}},
    // 35 Acoustic Bass Drum: a deep sine thump with a third-multiple click.
    {35, {{{{{31, 0, 17, 8, 0, 0, 0, 3, 0, 0}, {31, 0, 17, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 17, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 17, 8, 0, 0, 0, 1, 0, 0}}}, 5, 0, 0}, 11, 8192, 35}},
    // 36 Bass Drum 1: the same recipe a little higher; it cuts the other kick.
    {36, {{{{{31, 0, 18, 8, 0, 4, 0, 3, 0, 0}, {31, 0, 18, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 18, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 18, 8, 0, 4, 0, 1, 0, 0}}}, 5, 0, 0}, 16, 8192, 35}},
    // 37 Side Stick: a very short noisy click.
    {37, {{{{{31, 0, 22, 8, 0, 8, 0, 1, 0, 0}, {31, 0, 22, 8, 0, 0, 0, 5, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 70, 7168, 0}},
    // 38 Acoustic Snare: feedback noise over a short skin tone.
    {38, {{{{{31, 0, 16, 8, 0, 2, 0, 1, 0, 0}, {31, 0, 15, 8, 0, 2, 0, 1, 0, 0}, {31, 0, 17, 8, 0, 4, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 50, 8192, 0}},
    // 39 Hand Clap: a burst of noise, held a little.
    {39, {{{{{31, 0, 15, 8, 0, 4, 0, 1, 0, 0}, {31, 0, 15, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 19, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 19, 8, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 60, 9216, 0}},
    // 40 Electric Snare: a brighter snare.
    {40, {{{{{31, 0, 17, 8, 0, 2, 0, 1, 0, 0}, {31, 0, 16, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 18, 8, 0, 6, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 55, 8192, 0}},
    // 41 Low Floor Tom: a pitched sine with a fast decay, panned left.
    {41, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 36, 4096, 0}},
    // 42 Closed Hi-Hat: a short burst of bright noise; the hi-hats cut each other off.
    {42, {{{{{31, 0, 22, 8, 0, 6, 0, 1, 0, 0}, {31, 0, 22, 8, 0, 4, 0, 9, 0, 0}, {31, 0, 22, 8, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 99, 10752, 42}},
    // 43 High Floor Tom: the floor tom a little higher.
    {43, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 40, 5120, 0}},
    // 44 Pedal Hi-Hat: the closed hat a little longer.
    {44, {{{{{31, 0, 20, 8, 0, 6, 0, 1, 0, 0}, {31, 0, 20, 8, 0, 4, 0, 9, 0, 0}, {31, 0, 20, 8, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 99, 10752, 42}},
    // 45 Low Tom.
    {45, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 43, 6144, 0}},
    // 46 Open Hi-Hat: the hat ringing; a closed hat chokes it.
    {46, {{{{{31, 0, 14, 6, 0, 6, 0, 1, 0, 0}, {31, 0, 14, 6, 0, 4, 0, 9, 0, 0}, {31, 0, 14, 6, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 0}, 99, 10752, 42}},
    // 47 Low-Mid Tom.
    {47, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 47, 8192, 0}},
    // 48 Hi-Mid Tom.
    {48, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 50, 10240, 0}},
    // 49 Crash Cymbal 1: long noise shimmered by the lfo.
    {49, {{{{{31, 0, 10, 5, 0, 4, 0, 1, 0, 3}, {31, 0, 10, 5, 0, 2, 0, 7, 0, 3}, {31, 0, 10, 5, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 3}, 90, 6144, 0}},
    // 50 High Tom.
    {50, {{{{{31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 127, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}, {31, 0, 14, 8, 0, 0, 0, 1, 0, 0}}}, 7, 0, 0}, 53, 12288, 0}},
    // 51 Ride Cymbal 1: a softer, longer wash.
    {51, {{{{{31, 0, 11, 6, 0, 8, 0, 1, 0, 2}, {31, 0, 11, 6, 0, 4, 0, 9, 0, 2}, {31, 0, 11, 6, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 6, 2}, 96, 10240, 0}},
    // 52 Chinese Cymbal: a darker crash with the lfo.
    {52, {{{{{31, 0, 10, 5, 0, 4, 0, 1, 0, 3}, {31, 0, 10, 5, 0, 2, 0, 5, 0, 3}, {31, 0, 10, 5, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 6, 7, 3}, 86, 10240, 0}},
    // 80 Mute Triangle: a short metallic ping; the triangles cut each other off.
    {80, {{{{{31, 0, 20, 8, 0, 16, 0, 5, 0, 0}, {31, 0, 20, 8, 0, 0, 0, 3, 0, 0}, {31, 0, 20, 8, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 4, 0, 0}, 96, 4096, 80}},
    // 81 Open Triangle: the ping ringing.
    {81, {{{{{31, 0, 8, 5, 0, 16, 0, 5, 0, 0}, {31, 0, 8, 5, 0, 0, 0, 3, 0, 0}, {31, 0, 8, 5, 0, 127, 0, 1, 0, 0}, {31, 31, 31, 15, 0, 127, 0, 1, 0, 0}}}, 4, 0, 0}, 96, 4096, 80}},
};
// clang-format on

}  // namespace

std::span<const FmMelodicRecord> fm_melodic_patches() { return kMelodic; }
std::span<const FmDrumRecord> fm_drum_patches() { return kDrums; }

}  // namespace corvalen::audio
