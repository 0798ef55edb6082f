#pragma once

#include "figma/src/models/vector.h"

namespace figma {

// The operation of a boolean-operation layer on its operand layers.
enum class Operation { union_, intersect, subtract, exclude };

inline const WireTable<Operation> &enumTableOf(Operation)
{
    static const WireTable<Operation> table("Operation",
                                            {
                                                {Operation::union_, "union", {"UNION"}},
                                                {Operation::intersect, "intersect", {"INTERSECT"}},
                                                {Operation::subtract, "subtract", {"SUBTRACT"}},
                                                {Operation::exclude, "exclude", {"EXCLUDE"}},
                                            });
    return table;
}

// A layer drawn by combining its operand layers. Its equality is that of a vector: the
// operands and the operation take no part in it.
class BooleanOperation : public Vector
{
public:
    std::optional<QList<NodePtr>> children;
    std::optional<Operation> operation;

    static std::shared_ptr<const BooleanOperation> fromJson(const Json &object);
    static std::shared_ptr<const BooleanOperation> fromPull(JsonPull &json);
    Json toJson() const override;
};

} // namespace figma
