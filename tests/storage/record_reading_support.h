#pragma once

#include <QByteArray>
#include <QString>

// Reads bytes as each of the four record files, once in one pass and once key by key through
// the engine, and checks that the two agree: the same records in the same order, the same name
// lists, the same bytes for the load's rewrite; and that the records saved and read again save
// to the same bytes. Returns what disagreed, or an empty text. The clock must be set.
QString CheckRecordReading(const QByteArray& bytes);

// Reads bytes through the engine and checks its own promises: what a write puts in reads back,
// and the written text read again holds the same. Returns what failed, or an empty text.
QString CheckEngine(const QByteArray& bytes);
