#pragma once
// Spins of the uplink dialogs that wrap around: past the upper end a step
// lands on the lower end and back, and a spin that counts in steps (a
// bridge priority of 4096s) first truncates the value to a multiple of it.

namespace ovram {

namespace ui {
struct NotifyInfo;
}

// Where a step of delta (+1 or -1) from pos lands within lower..upper.
int WrappedStep(int pos, int delta, int lower, int upper, int step = 1);

// Answers a spin's step notification so that the spin lands where
// WrappedStep says (the spin adds the delta to the position given back).
void StepWrapped(ui::NotifyInfo& n, int lower, int upper, int step = 1);

} // namespace ovram
