/*
 * Derives a format's extension from its id, so ids double as extensions.
 */
#include "engine/options/output_format.h"

namespace quarnel::engine {

QString format_extension(OutputFormat format) {
    return format == OutputFormat::Same ? QString() : QLatin1Char('.') + id_of(format);
}

} // namespace quarnel::engine
