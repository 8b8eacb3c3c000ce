// Any bytes as a data file: read by the four record loaders in one pass and through the engine
// key by key, which must agree; saved and read again; and written to through the engine. A
// disagreement, a crash or undefined behaviour stops the run with the input kept.

#include "record_reading_support.h"

#include "storage/Clock.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool clockSet = [] {
        Clock::Set(EncodeDate(2024, 3, 10) + EncodeTime(8, 30));
        return true;
    }();
    (void)clockSet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& failure : {CheckRecordReading(bytes), CheckEngine(bytes)}) {
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            std::abort();
        }
    }
    return 0;
}
