#pragma once
// The parts of the dealer margin over invoice: profit, advertising, the factory-to-dealer
// incentive and the holdback are typed; "other" is whatever of the margin they leave, so the
// five parts always add up to the margin. The margin window and the reports read "other"
// from here, whether or not the margin window was ever opened and whatever margin was typed
// in the main window since.
#include "engine/Engine.h"

namespace qv {

inline double MarginOther(const PageRecord& p) {
  return p.Margin - (p.Profit + p.Advertising + p.Incentive + p.Holdback);
}

}  // namespace qv
