#pragma once

// How text that does not fit its room ends: cut at the edge, faded out toward the edge, or
// ended with an ellipsis.
enum class TextOverflow { clip, fade, ellipsis };
