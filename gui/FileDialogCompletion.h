// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// The program keeps its file dialogs for the next use instead of deleting
// them. A name typed into one opens a list of matching files; accepted with
// Enter while the list is open, the dialog hides but its list stayed on the
// screen over the window below.
class FileDialogCompletion
{
public:
    // Closes the dialog's list of matching names whenever the dialog ends.
    static void closeWithDialog(QFileDialog &dialog);
};
