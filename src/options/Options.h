#pragma once
// What the options and aspect windows do to the session. The windows call
// these and only add what concerns their controls.

#include <string>

#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"

namespace corvex {

class Surface;
class Platform;

// The five pattern colours, in the order of the options window.
enum class PlotColour { Day, Night, Unlimited, Critical, Adjacent };
inline constexpr PlotColour kPlotColours[] = {PlotColour::Day, PlotColour::Night, PlotColour::Unlimited,
                                              PlotColour::Critical, PlotColour::Adjacent};

struct PlotColourInfo {
    const char* button;  // objectName of its button
    const char* buttonCaption;
    const char* label;  // objectName of its label, drawn in the colour
    const char* labelCaption;
    const char* pickerTitle;
    Colour byDefaults;     // set by "Defaults"
    Colour inPlaceOfZero;  // put in place of 0 when the window opens
};
const PlotColourInfo& InfoOf(PlotColour which);
Colour& ColourField(Session& session, PlotColour which);

// The opening of the options window: zero colours take their replacements
// (night stays 0), and a language other than "fr" or "es" becomes "en".
void PrepareOptions(Session& session);

// The colour picker, started from the field's colour; cancelling keeps it.
// Returns the field's colour afterwards.
Colour PickPlotColour(Session& session, Platform& platform, PlotColour which);

// The colour set of the "Defaults" button; language and aspect untouched.
void SetDefaultColours(Session& session);

// The language codes of the three option buttons.
inline constexpr const char* kEnglish = "en";
inline constexpr const char* kFrench = "fr";
inline constexpr const char* kSpanish = "es";
void SetMapsLanguage(Session& session, const char* code);

// The receiver's place as typed: stored when it is one (ParseReceiverPlace),
// otherwise the stored place stays and the result says why the text is none.
std::string SetReceiverPlace(Session& session, const std::string& text);

// A background on which a label drawn in `colour` stays readable: white,
// or dark grey behind light colours.
Colour ReadableBackground(Colour colour);

// "<narrower" and "wider>": AspectRatio divided or multiplied by 1.01,
// without limits, then the main map replotted.
enum class AspectStep { Narrower, Wider };
void StepAspect(Session& session, Surface& surface, Platform& platform, AspectStep step,
                const MapReplot& replot = PlainReplot);
// The replot after a step and on return: clear, outlines, the current
// channel and, when PlotAdjacents is 1, the channels beside it, by `replot`.
void ReplotForAspect(Session& session, Surface& surface, Platform& platform, const MapReplot& replot = PlainReplot);
// The ratio as the aspect window's label shows it.
std::string AspectText(const Session& session);

// The ground and the day reach. Each change replots the main map by
// `replot`, whose day reach depends on both.
// One of kGroundChoices, by its index.
void SetGroundChoice(Session& session, Surface& surface, Platform& platform, int index,
                     const MapReplot& replot = PlainReplot);
// A typed conductivity in mS/m. A text that is none (propagation/GroundChoice.h)
// gives a message and keeps the ground; the result is whether it was taken.
bool SetTypedGround(Session& session, Surface& surface, Platform& platform, const std::string& text,
                    const MapReplot& replot = PlainReplot);
void SetDayReach(Session& session, Surface& surface, Platform& platform, bool on,
                 const MapReplot& replot = PlainReplot);
// One of kReachLevels, by its index.
void SetReachLevel(Session& session, Surface& surface, Platform& platform, int index,
                   const MapReplot& replot = PlainReplot);

}  // namespace corvex
