#pragma once
// The axis a drag is locked to while left shift is held.
enum class SnapAxisDrag { None = 0, Horizontal = 1, Vertical = 2 };
