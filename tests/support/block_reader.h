#pragma once

#include "utils/extensions/json.h"

#include <QString>

#include <stdexcept>

// Reads the server's block notation back into `Json` values, so that tests assert on the
// structure the client sent rather than on its spacing.
//
//   "text" with ^^ ^" ^M ^/ ^@   -> string
//   12, -3                       -> integer          2.5, 2.0, 1e3 -> float
//   #[true] #[false] #[none]     -> true, false, null
//   [ a b c ]                    -> array
//   #[object! [ key: value ... ]] -> object (keys in written order, no "#object!" marker)
//   dummy                        -> word(), an object {"#word!": "dummy"}
//
// The reader is strict: anything the encoder never writes (an unknown caret escape, a raw
// line break inside a string, a set-word outside an object, unbalanced brackets) throws
// `BlockReadError`, so a fault in the writer shows up as a failed read. So does a value nested
// deeper than the client reads JSON (`jsonMaxDepth`): the stand-in reads what any client sends.
namespace BlockReader {

class BlockReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Exactly one value, with optional white space around it (the text of `toRebol`).
Json read(const QString &text);

// Any number of values, as a JSON array: the inside of a block without its outer
// brackets, which is what `toArgs` writes.
Json readArgs(const QString &text);

// The flattened key/value list of a map (what `toArgs` makes of an unmarked map) folded
// back into an object. Throws for an odd count or a key that is not a string.
Json pairsToObject(const Json &list);

// readArgs() followed by pairsToObject().
Json readArgsObject(const QString &text);

// The value a bare word reads as.
Json word(const QString &name);
bool isWord(const Json &value);

// Equality that also tells integers from floats (Json's own == finds 2 equal to 2.0).
bool sameValue(const Json &a, const Json &b);

} // namespace BlockReader
