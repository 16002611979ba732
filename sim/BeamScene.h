#pragma once

#include "AreaScene.h"
#include "Beam.h"
#include "NumberFormat.h"
#include "Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

/// What the area shows of a beam ("Strahl"), composed once for both editions: the cloud under the
/// rays, and with the screen the spectrum on the screen line (a bar per mm, the mean and ±σ, the
/// momentum scale), the slit's jaws, and the beam's legend with its readings. AreaScene places them
/// with the other legends and the screen; this file draws them.

/// The beam's texts in the reader's number style: its legend and its readings for the legend box
/// and the instruments.
struct BeamTexts
{
    std::string legend;     ///< "2 000 Elektronen · σ(p) = 1,0 % · σ(α) = 0,3°"
    std::string spectrum;   ///< σ and mean of the crossings, or that none reaches the screen
    std::string dispersion; ///< mm per 1 % of momentum at the screen; empty where there is none
    std::string slit;       ///< width, middle and the share passed; empty without a slit
    std::string slitBand;   ///< Δp/p₀ passed, full width and σ; empty without a slit
};

BeamTexts BeamTextsOf(const BeamSummary& summary, const NumberStyle& style);

/// A tick's label of the momentum scale: Δp/p₀ in % as a signed number (the unit is in the scale's
/// name), with as many decimals as the step needs.
std::string MomentumTickText(double percent, double stepPercent, const NumberStyle& style);

/// A beam as the area shows it (AreaContent::beam): its figures and texts. The cloud's pixels are
/// the front end's (FillBeamCloud), shown as Picture::BeamCloud.
struct BeamShown
{
    BeamSummary summary;
    BeamTexts texts;
    /// The momentum scale's labels, in the reader's style, one per tick of summary.spectrum.ticks.
    std::vector<std::string> tickTexts;
};

BeamShown BeamShownOf(const BeamSummary& summary, const NumberStyle& style);

/// The lines of the beam's legend box: the legend; with the screen the spectrum and the dispersion;
/// with a slit its two readings.
std::vector<std::string> BeamLegendLines(const BeamShown& beam, bool screen);

/// The spectrum on the screen line, in two parts: under the screen's line and rings the bars, one
/// per mm of the screen; over them the mean and ±σ, the momentum scale and the slit's jaws.
struct BeamSpectrumScene
{
    Scene under;
    Scene over;
    /// The box all of it takes; none where nothing is drawn.
    std::optional<Box> extent;
};

/// The spectrum of content.beam at content.screenRow. `keepClear` is the screen's caption, which
/// the scale's labels leave free.
BeamSpectrumScene ComposeBeamSpectrum(const AreaContent& content, const AreaDisplay& display,
                                      const TextMeasure& measure, const Box& keepClear);

/// The beam's legend box with its lines at `box` (BeamLegendBox).
Scene ComposeBeamLegend(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure,
                        const Box& box);

/// The size of that box.
Box BeamLegendSize(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// The electrons in flight `ns` after leaving the origin, as dots in their colours.
Scene ComposeBeamDots(const BeamFlight& flight, double ns, bool coloursByMomentum, bool momentaDiffer);

} // namespace sim
