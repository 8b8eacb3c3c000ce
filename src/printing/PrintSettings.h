#pragma once

#include <QString>

class PreferenceStore;

// A font as the settings keep it: colour (0xBBGGRR), height in pixels (negative), name, pitch
// (0 default, 1 variable, 2 fixed), size in points, character set and style bits (1 bold,
// 2 italic, 4 underlined, 8 struck out). Height is read first and size second, so size wins.
struct StoredFont {
    int Color = 0;
    int Height = -11;
    QString Name = QStringLiteral("Arial");
    int Pitch = 0;
    int Size = 8;
    int Charset = 1;
    int Style = 0;

    bool operator==(const StoredFont&) const = default;
};

enum FontStyleBit { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

// What a header or a footer prints.
struct HeaderFooterSettings {
    bool Print = true;      // cbPrintHeader / cbPrintFooter
    bool Predefined = true; // rbPredefinedHeader / rbPredefinedFooter
    bool Custom = false;    // rbCustomHeader / rbCustomFooter
    bool Name = true;       // cbPrintHeaderName / cbPrintFooterName
    bool Date = false;      // cbPrintHeaderDate / ...
    bool Title = true;      // cbPrintHeaderTitle / ...
    bool PageNb = false;    // cbPrintHeaderPageNb / ...
    QString CustomText;     // ebxCustomHeader / ebxCustomFooter
    StoredFont Font;

    bool operator==(const HeaderFooterSettings&) const = default;
};

// The printing preferences, kept under "Printing\" and "Printing\Header,Footer\". The options
// dialog edits them and the print window lays pages out with them.
struct PrintSettings {
    StoredFont DocumentFont;
    int LineSpacing = 1; // 0 Half, 1 Single, 2 Single and a half, 3 Double
    bool LeftBorder = false;
    bool TopBorder = true;
    bool BottomBorder = true;
    bool RightBorder = false;
    HeaderFooterSettings Header;
    HeaderFooterSettings Footer = FooterDefaults();

    static HeaderFooterSettings FooterDefaults();
    static PrintSettings Load(PreferenceStore& store);
    void Save(PreferenceStore& store) const;

    bool operator==(const PrintSettings&) const = default;
};

StoredFont LoadStoredFont(PreferenceStore& store, const QString& prefix, const StoredFont& def);
void SaveStoredFont(PreferenceStore& store, const QString& prefix, const StoredFont& font);
