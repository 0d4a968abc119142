#pragma once

#include <QString>

// The values the whole program shares while it runs. One instance lives in
// the application object and is handed to whoever needs it.
struct ProgramValues
{
    // Folder of the catalogue: the default database lives here and the main
    // window's caption shows it. Replaced when another database file is chosen.
    QString dataFolder;
    // $HOME/Documents/QuillmoorV3, fixed for the run: default report template folder.
    QString userDataFolder;
    // Width in pixels imported pictures are reduced to.
    int importWidth = 1024;
    // Set when the folder named on the command line could not be made: the
    // program ends as soon as start-up is over.
    bool quitRequested = false;
};
