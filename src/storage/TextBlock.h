#pragma once

#include <QArrayDataPointer>
#include <QByteArrayView>
#include <QString>

// The texts of one record as it is loaded, in one allocation: every QString made here points
// into a single shared block, which lives as long as any of them. A record's texts are read
// together and mostly die together; one allocation in place of one per text is what loading
// many records spends most of its time on otherwise. A text changed later detaches from the
// block as any shared QString does. Each text is followed by a NUL in the block, so that
// utf16() reads as usual.
class TextBlock {
public:
    // Room for texts whose bytes in the file add up to at most bytes, each counted with one
    // more byte for its NUL. Nothing is allocated for 0.
    explicit TextBlock(qsizetype bytes);
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // DecodeIniString of a value of the file, and QString::fromUtf8: the same texts, made in the
    // block while it has room (and, for Plain, while the text is ASCII), else on their own.
    QString Decode(QByteArrayView value);
    QString Plain(QByteArrayView value);

private:
    QString take(qsizetype length);

    QArrayDataPointer<char16_t> m_block; // holds one reference until the block goes
    char16_t* m_next = nullptr;
    qsizetype m_left = 0;
};
