#pragma once

#include "services/colours.h"

#include <QString>
#include <functional>

namespace zixue {

class Picture;

// Main window's drawing flag: stroke painting goes on only while it is set. Whoever starts an
// animation sets it and clears it at the end; clearing it stops any paused painting at its next
// test. The stand-alone writing demo window passes its own flag instead.
extern bool DrawEnabled;

enum class PaintStatus
{
    Complete, // every pass done (or nothing to do)
    Stopped,  // the flag was found cleared (or the program is quitting)
    Malformed // the record could not be read; nothing was painted
};

// Makes one stroke appear on target: fills its outline on mask, then uncovers the mask's black
// pixels onto target in colour, sweep by sweep, pausing (Delay(1)) every step columns or rows.
// Target is never cleared; the caller draws the grid first.
PaintStatus PaintStroke(Picture& target, Picture& mask, const QString& record, int step, TColor colour,
                        const bool& drawEnabled = DrawEnabled);

// Fills the outline polygons of a record in colour directly on target (no mask, no sweeps, no
// pauses), once per "}" piece. Malformed when the outline cannot be read.
PaintStatus FillStrokeOutline(Picture& target, const QString& record, TColor colour);

// The error box for a record the painter could not read (the animation ends after it).
void reportMalformedStroke(const QString& record);

// Test hook: replaces the painter's Delay(1) pause; it gets the outer coordinate the pause falls
// on. An empty hook restores Delay.
using PauseHook = std::function<void(int coordinate)>;
void setPauseHook(PauseHook hook);

} // namespace zixue
