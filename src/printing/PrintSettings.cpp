/*
 * Reads and writes the printing preferences through PreferenceStore, one key per field. Every read
 * is given the matching field of a default-constructed value to fall back on. Load and Save first
 * switch the store's program key to "Printing\" for the document font, line spacing and borders.
 * They then switch to "Printing\Header,Footer\" for the header and footer, and finish with the
 * no-argument SetProgramKey(). Both use the same key names, so whatever Save writes, Load reads
 * back under the same names. A font is kept as seven values whose key names start with a shared
 * prefix.
 */
#include "printing/PrintSettings.h"

#include "storage/PreferenceStore.h"

namespace {

// The doubled backslash in the literal stands for one, so the key is Printing followed by a single
// backslash.
const QString kPrinting = QStringLiteral("Printing\\");
const QString kHeaderFooter = QStringLiteral("Printing\\Header,Footer\\");

// The switches of a header or footer are stored under their controls' names, for example
// "cbPrintHeader" and "cbPrintFooterName".
HeaderFooterSettings loadHeaderFooter(PreferenceStore& store, const QString& part,
                                      const HeaderFooterSettings& def) {
    HeaderFooterSettings s;
    // The part name is spliced into every key, so the same code serves both header and footer.
    s.Print = store.ReadValue(QStringLiteral("cbPrint") + part, def.Print);
    s.Predefined = store.ReadValue(QStringLiteral("rbPredefined") + part, def.Predefined);
    s.Custom = store.ReadValue(QStringLiteral("rbCustom") + part, def.Custom);
    // For part "Footer" this key is "cbPrintFooterName".
    s.Name = store.ReadValue(QStringLiteral("cbPrint") + part + QStringLiteral("Name"), def.Name);
    s.Date = store.ReadValue(QStringLiteral("cbPrint") + part + QStringLiteral("Date"), def.Date);
    s.Title =
        store.ReadValue(QStringLiteral("cbPrint") + part + QStringLiteral("Title"), def.Title);
    s.PageNb =
        store.ReadValue(QStringLiteral("cbPrint") + part + QStringLiteral("PageNb"), def.PageNb);
    s.CustomText = store.ReadValue(QStringLiteral("ebxCustom") + part, def.CustomText);
    // For part "Header" the font keys become "HeaderFontColor", "HeaderFontHeight" and so on.
    s.Font = LoadStoredFont(store, part + QStringLiteral("Font"), def.Font);
    return s;
}

void saveHeaderFooter(PreferenceStore& store, const QString& part, const HeaderFooterSettings& s) {
    // Writes under the same names loadHeaderFooter reads, so a saved header or footer loads back
    // unchanged.
    store.WriteValue(QStringLiteral("cbPrint") + part, s.Print);
    store.WriteValue(QStringLiteral("rbPredefined") + part, s.Predefined);
    store.WriteValue(QStringLiteral("rbCustom") + part, s.Custom);
    store.WriteValue(QStringLiteral("cbPrint") + part + QStringLiteral("Name"), s.Name);
    store.WriteValue(QStringLiteral("cbPrint") + part + QStringLiteral("Date"), s.Date);
    store.WriteValue(QStringLiteral("cbPrint") + part + QStringLiteral("Title"), s.Title);
    store.WriteValue(QStringLiteral("cbPrint") + part + QStringLiteral("PageNb"), s.PageNb);
    store.WriteValue(QStringLiteral("ebxCustom") + part, s.CustomText);
    SaveStoredFont(store, part + QStringLiteral("Font"), s.Font);
}

} // namespace

StoredFont LoadStoredFont(PreferenceStore& store, const QString& prefix, const StoredFont& def) {
    StoredFont font;
    // Each of the seven keys is the prefix plus a field name, read with def's field to fall back
    // on.
    font.Color = store.ReadValue(prefix + QStringLiteral("Color"), def.Color);
    font.Height = store.ReadValue(prefix + QStringLiteral("Height"), def.Height);
    font.Name = store.ReadValue(prefix + QStringLiteral("Name"), def.Name);
    font.Pitch = store.ReadValue(prefix + QStringLiteral("Pitch"), def.Pitch);
    font.Size = store.ReadValue(prefix + QStringLiteral("Size"), def.Size);
    font.Charset = store.ReadValue(prefix + QStringLiteral("Charset"), def.Charset);
    font.Style = store.ReadValue(prefix + QStringLiteral("Style"), def.Style);
    // An empty stored name is replaced by the default, so a blank entry in the store never reaches
    // the font.
    if (font.Name.isEmpty())
        font.Name = def.Name;
    return font;
}

void SaveStoredFont(PreferenceStore& store, const QString& prefix, const StoredFont& font) {
    // Writes the same seven keys LoadStoredFont reads, with no checks on their values.
    store.WriteValue(prefix + QStringLiteral("Color"), font.Color);
    store.WriteValue(prefix + QStringLiteral("Height"), font.Height);
    store.WriteValue(prefix + QStringLiteral("Name"), font.Name);
    store.WriteValue(prefix + QStringLiteral("Pitch"), font.Pitch);
    store.WriteValue(prefix + QStringLiteral("Size"), font.Size);
    store.WriteValue(prefix + QStringLiteral("Charset"), font.Charset);
    store.WriteValue(prefix + QStringLiteral("Style"), font.Style);
}

// The footer differs from the header default: it shows the date and page number instead of the
// name and title. Print, Predefined, Custom, CustomText and Font keep the struct defaults.
HeaderFooterSettings PrintSettings::FooterDefaults() {
    HeaderFooterSettings footer;
    footer.Name = false;
    footer.Date = true;
    footer.Title = false;
    footer.PageNb = true;
    return footer;
}

PrintSettings PrintSettings::Load(PreferenceStore& store) {
    // The defaults come from a default PrintSettings, so the header falls back to the struct's own
    // values and the footer to FooterDefaults.
    const PrintSettings def;
    PrintSettings s;
    store.SetProgramKey(kPrinting);
    s.DocumentFont = LoadStoredFont(store, QStringLiteral("DefaultFont"), def.DocumentFont);
    s.LineSpacing = store.ReadValue(QStringLiteral("LineSpacing"), def.LineSpacing);
    // Only codes 0 to 3 are kept; a stored 5 or -1 reads as 1, single spacing.
    if (s.LineSpacing < 0 || s.LineSpacing > 3)
        s.LineSpacing = def.LineSpacing;
    s.LeftBorder = store.ReadValue(QStringLiteral("cbLeftBorder"), def.LeftBorder);
    s.TopBorder = store.ReadValue(QStringLiteral("cbTopBorder"), def.TopBorder);
    s.BottomBorder = store.ReadValue(QStringLiteral("cbBottomBorder"), def.BottomBorder);
    s.RightBorder = store.ReadValue(QStringLiteral("cbRightBorder"), def.RightBorder);
    // The key must change before the header and footer reads, because their keys live under their
    // own branch.
    store.SetProgramKey(kHeaderFooter);
    s.Header = loadHeaderFooter(store, QStringLiteral("Header"), def.Header);
    s.Footer = loadHeaderFooter(store, QStringLiteral("Footer"), def.Footer);
    store.SetProgramKey();
    return s;
}

void PrintSettings::Save(PreferenceStore& store) const {
    store.SetProgramKey(kPrinting);
    // Save writes LineSpacing without a range check; Load checks it on the way back in.
    SaveStoredFont(store, QStringLiteral("DefaultFont"), DocumentFont);
    store.WriteValue(QStringLiteral("LineSpacing"), LineSpacing);
    store.WriteValue(QStringLiteral("cbLeftBorder"), LeftBorder);
    store.WriteValue(QStringLiteral("cbTopBorder"), TopBorder);
    store.WriteValue(QStringLiteral("cbBottomBorder"), BottomBorder);
    store.WriteValue(QStringLiteral("cbRightBorder"), RightBorder);
    store.SetProgramKey(kHeaderFooter);
    saveHeaderFooter(store, QStringLiteral("Header"), Header);
    saveHeaderFooter(store, QStringLiteral("Footer"), Footer);
    store.SetProgramKey();
}
