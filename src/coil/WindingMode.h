#pragma once

namespace coil {

// Held as one flag: true for single-layer.
enum class WindingMode : bool { Multilayer = false, SingleLayer = true };

} // namespace coil
