// BitmapImage's pixel operations and queries by name, with their arguments, so that the
// command-line tool and the fuzz targets drive every operation from one list. The loading,
// encoding and saving operations are not in it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "image/bitmap_image.h"

namespace spotwise {

enum class ArgumentKind { Integer, Real };

struct OperationArgument {
    std::string_view name;
    ArgumentKind kind;
    bool optional;
};

// What an operation gave back: nothing, a success flag, or a query's value.
struct OperationOutcome {
    enum class Kind { None, Success, Integer, Real } kind = Kind::None;
    bool succeeded = true;
    std::int64_t integer = 0;
    float real = 0;
};

// Arguments in order; an omitted optional argument is nullopt. Integer arguments hold values
// within the 32-bit range.
using OperationArguments = std::vector<std::optional<double>>;

struct ImageOperation {
    std::string_view name;
    std::vector<OperationArgument> arguments;
    std::function<OperationOutcome(BitmapImage&, const OperationArguments&)> run;
};

const std::vector<ImageOperation>& imageOperations();
const ImageOperation* findImageOperation(std::string_view name);

}  // namespace spotwise
