#pragma once

#include <QString>
#include <QtGlobal>

// File sizes as people read them, in decimal units (1 KB = 1,000 bytes, as the file managers
// of the usual desktops count), and the change a conversion made: "1.6 MB → 280 KB (−82 %)".

namespace quarnel::engine {

// "512 B", "9.5 KB", "280 KB", "1.6 MB", "12 MB", "1.2 GB": one decimal below 10 units, and
// `extra_digits` more decimals when asked.
QString size_text(qint64 bytes, int extra_digits = 0);
// The unit size_text shows the size in: 0 for B, 1 for KB, 2 for MB, 3 for GB, 4 for TB.
int size_text_unit(qint64 bytes);
// "1.6 MB → 280 KB (−82 %)"; a result larger than the input shows "+", a change below half a
// percent "0 %". Two sizes that differ never read the same: "1.60 MB → 1.66 MB (+4 %)".
QString size_change_text(qint64 before, qint64 after);
// The change alone: "−82 %", "+4 %", "0 %" below half a percent; empty without a size before.
QString percent_change_text(qint64 before, qint64 after);

} // namespace quarnel::engine
