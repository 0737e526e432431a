#pragma once
// How the windows' stored layouts are drawn on Qt: font pixel sizes from the
// forms, labels sized to their captions, group box frames, and controls that
// keep their look while disabled.
class QGroupBox;
class QWidget;

// Gives every widget under root (root included) that carries a FontPixelSize
// property a font of that pixel size; Designer forms cannot store pixel
// sizes themselves.
void ApplyPixelFonts(QWidget* root);

// Labels grow to fit their captions, whose stored widths were measured with
// another font.
void FitLabels(QWidget* root);

// Makes a widget draw as if enabled while it is disabled: its palette's
// disabled colours become the active ones, for it and its children. Input
// still goes nowhere while it is disabled.
void KeepLookWhenDisabled(QWidget* widget);

// Draws a group box's frame through the middle of its title, where the
// stored positions of its contents expect it; the default style draws the
// frame below the title, across the first row of contents.
void FrameThroughTitle(QGroupBox* box);
