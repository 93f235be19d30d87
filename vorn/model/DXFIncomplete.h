#pragma once

#include <string>

// The line that tells the user a DXF file was cut short, from the name of
// the section it ends inside (KorDXF::GetCutSection): "Le fichier est
// incomplet : il s'arrête avant la fin de sa section ENTITIES." Every DXF
// import puts it under its own message for a file it cannot read.
std::string IncompleteLine(const std::string& section);
