/*
 * Decoded texts of one record are carved one after another out of a single UTF-16 block. Each
 * piece becomes a QString that holds its own reference to the block. Anything that does not fit,
 * or fails to convert, is made as a separate string.
 */
#include "storage/TextBlock.h"

#include "storage/IniEncoding.h"

TextBlock::TextBlock(qsizetype bytes) {
    if (bytes <= 0)
        return;
    m_block = QArrayDataPointer<char16_t>(QTypedArrayData<char16_t>::allocate(bytes));
    m_next = m_block.data();
    m_left = m_block.data() ? bytes : 0;
}

QString TextBlock::take(qsizetype length) {
    // The NUL goes just past the text, and the later steps move past it. For a block of 10 and the
    // value "abc", the NUL goes at slot 3, m_next moves 4 and m_left becomes 6.
    m_next[length] = u'\0';
    // A second reference to the same block, over this text only.
    m_block.d_ptr()->ref();
    QString text(QArrayDataPointer<char16_t>(m_block.d_ptr(), m_next, length));
    m_next += length + 1;
    m_left -= length + 1;
    return text;
}

QString TextBlock::Decode(QByteArrayView value) {
    // Strict less-than keeps one slot for the NUL, on the rule that a decoded text never has more
    // characters than its bytes.
    if (value.size() < m_left) {
        const qsizetype length = DecodeIniChars(value, m_next);
        if (length > 0)
            return take(length);
        // A negative length sends the value to DecodeIniString instead.
        if (length == 0)
            return QString();
    }
    return DecodeIniString(value);
}

QString TextBlock::Plain(QByteArrayView value) {
    // Empty values never use the block, so they cost no NUL slot.
    if (value.isEmpty())
        return QString::fromUtf8(value);
    if (value.size() < m_left) {
        const qsizetype length = AsciiToChars(value, m_next);
        if (length >= 0)
            return take(length);
    }
    return QString::fromUtf8(value);
}
