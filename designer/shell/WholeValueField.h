#pragma once
// A short field of a host name shows the longest name it takes whole, in
// the widest letter, whatever font and style it has once it is shown: the
// width is taken again when either changes.

class QLineEdit;

enum class WholeValueWidth {
    AtLeast, // the layout may give the field more
    Exactly, // the field keeps that width, so that a column of them lines up
};

void ShowWholeValue(QLineEdit* edit, int characters, WholeValueWidth width = WholeValueWidth::AtLeast);
