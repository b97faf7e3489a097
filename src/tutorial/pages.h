// The text pages of the tutorial, as constant data. Each line is at most 71 characters;
// paragraph lines are filled to 71 by widening word gaps, the last line of a paragraph
// is left short.
#pragma once

#include <string_view>

namespace smith {

// Section R: simple elements on the chart.
inline constexpr std::string_view kPage101[] = {
    "",
    "This section shows how impedance values  map onto the Smith chart,  and",
    "how the point moves when a single element of the circuit is changed.",
    "",
    "Example 101 starts  from a  short circuit,  a  load of  0 + j0 ohms.  A",
    "resistor is added to it as part A. The resistor starts at 0 ohms and is",
    "increased in  steps of 5 ohms.  At every  step the tutorial  prints the",
    "value of  the resistor and the  resulting complex impedance  beside the",
    "chart,  and plots that impedance on the  chart as a small bar,  so that",
    "the bars leave a trail.",
    "",
    "What  happens automatically  here is  under  your control  in the  main",
    "program VQ: there you choose the part and step its value yourself.",
    "",
    "All purely resistive impedances map onto the line that bisects the unit",
    "circle, the horizontal diameter of the chart.",
    "",
    "The circuit is shown first, and then the chart.",
    "",
};

// Ten steps of 10 ohms take X from -100 to 0, where the 50-ohm load sits at the centre of the
// chart, so a sweep that is to end inductive needs at least an eleventh step. At the start the
// reflection coefficient has a magnitude of 100 / |100 - j100|, about 0.71.
inline constexpr std::string_view kPage102[] = {
    "",
    "After the resistive impedances, we now add reactance. Example 102 takes",
    "a 50-ohm  termination and puts  a pure reactance  in series with  it as",
    "part A.  This reactance  does not depend on frequency.  It  starts as a",
    "capacitive reactance,  X = -100 ohms,  and is increased in 10-ohm steps",
    "until it has become positive, that is inductive.",
    "",
    "Since only  the reactance  changes,  the point  moves along  a line  of",
    "constant resistance:  the circle R = 50 ohms,  which passes through the",
    "centre of the chart. Capacitive impedances lie in the lower half of the",
    "chart, and inductive impedances in the upper half.",
    "",
};

// The text leans on the page before it and must follow Example 102. With R = 20 ohms on a 50-ohm
// chart the circle misses the centre: at X = 0 the reflection coefficient is (20 - 50) / (20 + 50)
// = -0.43, a VSWR of 2.5.
inline constexpr std::string_view kPage103[] = {
    "",
    "Example 103 is the previous example  with a termination of R = 20 ohms.",
    "Again the series  reactance moves the point along a  circle of constant",
    "resistance, but a different one: the circle R = 20 ohms.",
    "",
};

// In shunt the admittances add, Y = 1/50 - j/X, which is why G stays put. X = -100 ohms gives Y =
// 20 + j10 millisiemens, or Z = 40 - j20 ohms, so the resistance moves although no resistor was
// changed.
inline constexpr std::string_view kPage104[] = {
    "",
    "Example 104  connects  the  reactance  in  shunt,   across  the  50-ohm",
    "termination, instead of in series.  Now the point moves along a line of",
    "constant conductance, the circle G = 1/50 = 0.02 siemens.",
    "",
    "Watch the admittance readout in the lower left part of the screen:  the",
    "conductance G stays constant while the  susceptance B,  and with it the",
    "impedance, changes with X.",
    "",
};

// Section L: the L-network.
inline constexpr std::string_view kPage105[] = {
    "Example 105",
    "",
    "The L-network is perhaps the most  common matching network.  It has two",
    "elements,  one in  shunt and one in  series.  Usually one of them  is a",
    "capacitor and the other an inductor, though that is not mandatory: some",
    "impedances are matched quite well with two inductors. Which pair to use",
    "depends on the impedances and on the response wanted.",
    "",
    "Our example is a pure resistance of 300 ohms, to be matched at 100 MHz.",
    "Press a  key to see  the circuit and then  its impedance on  the chart,",
    "before any matching is done.",
};

// The real part of the shunt pair is 300 / (1 + q squared), with q = 300 times the capacitor's
// susceptance. It falls to 50 ohms at q = 2.236, about 11.9 pF at 100 MHz, and the impedance there
// is 50 - j112 ohms.
inline constexpr std::string_view kPage106[] = {
    "Example 106",
    "",
    "The goal  is to match  the 300-ohm  termination to 50 ohms,  so  that a",
    "generator  connected  to  the  network  sees  50 ohms.  First  a  shunt",
    "capacitance  is connected  across the  termination and  increased.  Its",
    "susceptance  moves the  point along  a circle  of constant  conductance",
    "until the real part of the impedance is 50 ohms, which happens when the",
    "50-ohm constant-R circle is reached.",
    "",
};

// The page describes two adjustments in one sweep, so its example has to change parts on the way,
// as a set-up does with sweepSwitch. Tuning out the -j112 ohms left by the shunt capacitor takes
// about 178 nH at 100 MHz.
inline constexpr std::string_view kPage107[] = {
    "Example 107",
    "",
    "The shunt capacitor gave an impedance with a real part of 50 ohms,  but",
    "the  impedance  is  still  reactive:  the  point  lies  in  the  lower,",
    "capacitive half of the chart.  This reactance is compensated,  or tuned",
    "out,  by  adding  inductance  in  series.   The  tutorial  repeats  the",
    "adjustment of the parallel capacitance,  followed  by the adjustment of",
    "the series L, which moves the point up its constant-R circle.",
    "",
};

// The text looks back on the finished match of the 300-ohm load, so it belongs after the examples
// of the section. The alternative it names would need about 214 nH in shunt, giving 50 + j112 ohms
// at 100 MHz, and about 14.2 pF in series to cancel that reactance.
inline constexpr std::string_view kSectionLClosingPage[] = {
    "",
    "The 300 + j0 ohm load could also have been matched with a shunt L and a",
    "series C; the choice is the designer's. The first network, shunt C with",
    "series L, gives a low-pass response. The second, shunt L with series C,",
    "gives a high-pass one.",
    "",
    "The L-network is very powerful,  and you are urged to try variations of",
    "it in  the main program VQ.  With  a suitable pair  of reactances,  any",
    "point on  the chart can  be transformed to  any other point  within the",
    "unit circle.  Later sections look at  L networks made with transmission",
    "lines,  and at  variations with  more elements,  which  can extend  the",
    "bandwidth considerably.",
    "",
};

// Section T: transmission lines.
inline constexpr std::string_view kPage108[] = {
    "Example 108",
    "",
    "We now begin  the study of transmission lines.  The Smith  chart is not",
    "limited to calculations with lines,  but  it is usually associated with",
    "them,  and it shows what a line does  to an impedance more plainly than",
    "the formulas do.",
    "",
    "A 50-ohm line is connected to a termination of 25 + j0 ohms. Its length",
    "is increased  until it is about  a quarter wavelength  at 100 MHz,  the",
    "analysis frequency. The length of a line is given in inches of physical",
    "length: awkward for HF, but convenient from VHF up to microwaves, where",
    "lines are  short.  At 100 MHz a  wavelength is about  118 inches,  so a",
    "quarter wavelength is about 29.5 inches.",
    "",
    "Note the final impedance at a quarter wavelength: an ideal quarter-wave",
    "transformer of 50 ohms turns the 25-ohm termination into 100 + j0 ohms,",
    "twice the line impedance.",
    "",
};

// This page already has 21 lines, the limit set by kMostPageLines, so a new line needs an old one
// removed or a second page. Its example gives a reflection coefficient of magnitude 1/3, a return
// loss reading of about -9.5 dB and a VSWR of 2; the half wavelength is about 59 inches.
inline constexpr std::string_view kPage109[] = {
    "",
    "Example 109",
    "",
    "The same 25-ohm load and 50-ohm line  are used again,  but now the line",
    "is lengthened further,  to  about a half wavelength  at 100 MHz,  which",
    "takes the point almost once around the chart.",
    "",
    "The  readout in  the lower  left,  seen so  far only at the end of each",
    "sweep,  now  stays on.  It  shows the  magnitude and  the angle  of the",
    "reflection  coefficient,  the return loss in dB (20 times the logarithm",
    "of the magnitude,  so it reads as a negative number here) and the VSWR,",
    "the voltage standing-wave ratio. VSWR is rarely measured today: most of",
    "the  instruments said  to measure  it are really reflection-coefficient",
    "bridges.  It  can  be  measured  directly  with  a  slotted line  or an",
    "open-wire  line,  by moving  a probe  along the  line and comparing the",
    "largest and the smallest voltage.  As the line grows,  the angle of the",
    "reflection  coefficient changes,  while its magnitude,  the return loss",
    "and the VSWR stay constant:  a lossless line only rotates the impedance",
    "around the centre of the chart. The lines of Calvera are lossless, with",
    "a velocity factor of 1.",
    "",
};

// The circle is centred for 300 ohms, not for the chart's 50. Seen from 50 ohms, its ends are (25
// - 50) / (25 + 50) = -0.33 and (3600 - 50) / (3600 + 50) = 0.97, which puts the middle of the
// circle at about 0.32, to the right of the chart's centre.
inline constexpr std::string_view kPage110[] = {
    "Example 110",
    "",
    "This  is a  variation  of the  previous  example:  the  50-ohm line  is",
    "replaced by a line of 300 ohms,  while the chart is still normalised to",
    "50 ohms.  The locus is again a  circle,  since almost everything on the",
    "Smith chart happens in circles,  but it is a very different one.  It is",
    "no longer centred on the chart:  from 25 ohms it swings out towards the",
    "3600 ohms (300 squared over 25) of a quarter wavelength.",
    "",
};

// A shorted line shows about j30 times the tangent of its electrical length: 45 degrees, or about
// 14.8 inches, gives j30 ohms. The statement that the impedances are inductive holds up to a
// quarter wavelength, about 29.5 inches, so the sweep described here has to end before that.
inline constexpr std::string_view kPage111[] = {
    "Example 111",
    "",
    "A very small resistance,  0.1 ohm,  approximates a short circuit at the",
    "end of a line with Z0 = 30 ohms. The line is lengthened to an eighth of",
    "a wavelength at 100 MHz, where the input is about j30 ohms, and beyond.",
    "The resulting impedances are inductive; a parallel capacitance added to",
    "them would make a parallel tuned circuit.",
    "",
};

// This is the counterpart of Example 111 and uses the same line impedance for that reason. At an
// eighth of a wavelength the open line shows about -j30 ohms against the j30 of the shorted one,
// so the two reactances cancel, which is the resonance the text speaks of.
inline constexpr std::string_view kPage112[] = {
    "Example 112",
    "",
    "An open circuit,  or nearly one (10000 ohms), now terminates the 30-ohm",
    "line, and the reactances are capacitive. This open-circuited stub could",
    "be  combined  with  the  short-circuited  stub  of  Example 111  into a",
    "resonator  that is  easily printed  on a  circuit board,  though rather",
    "large at 100 MHz.",
    "",
};

// Section M: matching with transmission lines.
inline constexpr std::string_view kPage113[] = {
    "Example 113",
    "",
    "The next circuits use sections  of transmission line for matching.  The",
    "termination  stands for  the  input impedance  of  a bipolar  microwave",
    "transistor,  Z = 10 - j15 ohms:  a  low  real  part  and  a  capacitive",
    "imaginary part,  as is  typical of such devices.  The  frequency is now",
    "1500 MHz.",
    "",
    "First  the  unmatched impedance  is  shown  on the  chart,  before  any",
    "matching network is added.",
    "",
};

// G does not fall from the start. The bare load has G = 10 / 325, about 31 millisiemens; the line
// first raises it to about 127, where the point crosses the horizontal diameter, and then lowers
// it towards 20. The sweep should stop one step short, because the page of Example 115 says that
// one step more reaches the contour.
inline constexpr std::string_view kPage114[] = {
    "",
    "Example 114",
    "",
    "Matching begins with a section of low-impedance line, 30 ohms, which is",
    "easily built  as microstrip on a  circuit board.  1500 MHz is  near the",
    "upper  limit  for  inexpensive epoxy-glass  board,  whose  losses  rise",
    "quickly with frequency.",
    "",
    "The admittance is  shown in the readout at the  lower left.  The series",
    "line is lengthened step by step towards the length at which G, the real",
    "part  of Y,  reaches  20  millisiemens:  there the  point  lies on  the",
    "constant-conductance  circle that  passes  through  the centre  of  the",
    "50-ohm chart.",
    "",
};

// With 1.5 inches of 30-ohm line at 1500 MHz and a velocity factor of 1, the admittance is about
// 19.3 - j33.8 millisiemens. A shunt capacitor of about 3.6 pF cancels the susceptance and leaves
// about 52 ohms, close to the centre but not exactly on it.
inline constexpr std::string_view kPage115[] = {
    "",
    "Example 115",
    "",
    "The  last example  lengthened the line towards the constant-conductance",
    "contour through the centre of the chart,  in the upper, inductive half.",
    "One  step  more,  to  1.5 inches,  brings the  point onto  it.  A shunt",
    "capacitor  now  gives  the  final  match:   it  cancels  the  inductive",
    "susceptance and moves the point down the contour to the centre.",
    "",
};

// An open stub has the susceptance tan(length) / Z0, so it stands in for a capacitor while it is
// shorter than a quarter wavelength. The 33.8 millisiemens needed in Example 115 take a 30-ohm
// stub of about 45 degrees, roughly one inch at 1500 MHz.
inline constexpr std::string_view kPage116[] = {
    "",
    "Example 116",
    "",
    "This is  the previous example in  a form that  is easier to print  on a",
    "board:  the parallel capacitor is replaced by an open-circuited stub of",
    "line, with no major difference in behaviour.",
    "",
    "The  series line  and the  stub are  both 30-ohm lines.  Try other line",
    "impedances later in the main program VQ.",
    "",
};

// Section W: wideband matching.
inline constexpr std::string_view kPage117[] = {
    "",
    "Example 117",
    "",
    "So far  every circuit  has been  designed at  a single  frequency.  Now",
    "matching networks centred  on 50 MHz are examined  for their bandwidth,",
    "taken here  as the  range of frequencies  over which the  VSWR is  2 or",
    "less. A network that matches well at one frequency may be of little use",
    "if the match is lost a few percent away from it.",
    "",
    "The  example begins  with a  500 + j0 ohm termination  and adjusts  the",
    "shunt C until the point is just short of the 50-ohm constant-R circle.",
    "",
};

// An exact match of 500 ohms at 50 MHz would take about 19.1 pF, which gives 50 - j150 ohms, and
// then about 477 nH to cancel the reactance. The rounded parts named in Example 119 lie near these
// values, so the two pages must change together.
inline constexpr std::string_view kPage118[] = {
    "",
    "Example 118",
    "",
    "The previous circuit is repeated,  and then the series L is adjusted to",
    "tune out the reactance, for a reasonable match at 50 MHz.",
    "",
};

// With 20 pF and 460 nH the input is about 46 + j0 ohms at 50 MHz. The VSWR is about 2.04 at 43
// MHz and 2.10 at 56 MHz, so both ends of the sweep fall just outside the 2:1 limit and frame the
// usable band. Other part values would need other sweep limits.
inline constexpr std::string_view kPage119[] = {
    "",
    "Example 119",
    "",
    "The L  network designed in Example 118  is applied to  the 500 + j0 ohm",
    "termination,  with its parts fixed at  20 pF and 460 nH.  This time the",
    "frequency is swept,  from 43 to  56 MHz,  instead of a part value.  The",
    "sweep shows which points lie within the 2:1 VSWR bandwidth.",
    "",
};

inline constexpr std::string_view kPage120[] = {
    "Example 120",
    "",
    "A good match and a reasonable  bandwidth were reached at 50 MHz.  Now a",
    "more complicated  but similar network  is examined.  A first  L network",
    "with smaller  elements transforms  the 500-ohm  termination to  a lower",
    "value that is still above 50 ohms,  and a  second L network will go the",
    "rest of  the way.  Each L  then has  a smaller ratio  to bridge,  which",
    "widens the bandwidth.",
    "",
    "Here is the first L network:",
    "",
};

// At 50 MHz, 10 pF and 700 nH turn 500 ohms into about 144 - j7 ohms, the intermediate value
// promised by Example 120. From there the second network needs about 29 pF in shunt and 219 nH in
// series to reach 50 ohms.
inline constexpr std::string_view kPage121[] = {
    "",
    "Example 121",
    "",
    "The elements of the  first L network are set to  10 pF and 700 nH,  and",
    "the elements of the second are adjusted for a 50-ohm input impedance.",
    "",
};

// The band quoted is 36.5 MHz wide, while Example 119 sweeps 13 MHz and already leaves the 2:1
// limit at both ends. It is not symmetrical about 50 MHz: it reaches 9.5 MHz below and 27 MHz
// above, so the sweep has to run much further upwards.
inline constexpr std::string_view kPage122[] = {
    "",
    "Example 122",
    "",
    "The tuned network is now swept  in frequency.  The bandwidth for a VSWR",
    "below 2 is larger than with one L network:  it now extends from 40.5 to",
    "77 MHz.  The  shape of  the sweep is different too:  it contains a loop",
    "around the centre of the chart.",
    "",
};

// "The previous example" means the swept double network of Example 122, so this page has to come
// straight after it. The first suggestion, another intermediate resistance, starts from the 144
// ohms or so that the first network of Example 121 gives.
inline constexpr std::string_view kSectionWClosingPage[] = {
    "",
    "The previous example suggests many other wideband matching experiments:",
    "other intermediate resistance  values,  a mixture of a  high-pass and a",
    "low-pass L network,  or the three-element pi network as an intermediate",
    "extension,  which can show a narrower  bandwidth.  Try them in the main",
    "program VQ.",
    "",
};

// Section N: the input network of a low-noise amplifier.
inline constexpr std::string_view kPage123First[] = {
    "",
    "Example 123",
    "",
    "The next examples  are based on a low-noise amplifier  IC introduced in",
    "January 1989,  the HW-9121 of  Harnwick Semiconductor.  It is optimised",
    "for the part of  L band that is used by  the Global Positioning System.",
    "Like many FET LNAs,  its input must see the source impedance that gives",
    "the best  noise figure,  and that is  not the impedance that  gives the",
    "best input match. A network that matches the input to 50 ohms therefore",
    "gives a poorer noise figure than one designed for the noise optimum. At",
    "1296 MHz  this  optimum source  reflection  coefficient,  called  Gamma",
    "Optimum,  is about 0.8 at an angle  of +25 degrees.  It varies with the",
    "package and  with the  frequency,  so the  value of  the actual  device",
    "should be used in a real design.",
    "",
    "This example terminates  the network in 50 ohms,  which  stands for the",
    "signal source,  and transforms that to an impedance other than 50 ohms:",
    "the one the transistor should see when  it looks back into the network.",
    "The target is marked on the chart with a cross,  like the MARK function",
    "of the main program VQ, described in its F-1 help.",
};

// The first page of Example 123 is full at 21 lines, so the network is described on a page of its
// own. On a 50-ohm chart the target is about 94.8 + j178 ohms; at 1296 MHz some 16.9 nH in series
// and 0.25 pF in parallel reach it.
inline constexpr std::string_view kPage123Second[] = {
    "",
    "The first network is a traditional  L network:  a series inductor moves",
    "the impedance out along the 50-ohm constant-R contour, and a very small",
    "parallel C finishes the network.",
    "",
};

// A series inductor alone cannot leave the 50-ohm constant-R circle, so the trail passes near the
// cross, within about 0.09 in reflection coefficient, and does not meet it. The backslashes before
// the quotation marks are not part of the text and do not count towards the line width.
inline constexpr std::string_view kPage124[] = {
    "",
    "Example 124",
    "",
    "In  the  previous  L  network  the series  inductor  did  most  of  the",
    "transformation towards \"Gamma Opt.\", so this example uses nothing but a",
    "series L.  This simple network gives a typical measured noise figure of",
    "1.2 dB, with a gain of 18 dB.",
    "",
};

}  // namespace smith
