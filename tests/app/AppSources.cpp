// The app's sources are linked straight into the program rather than a
// library, so the parser under test is compiled here.
#include "app/Options.cpp"
