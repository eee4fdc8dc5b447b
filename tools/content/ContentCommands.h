// The commands of the content builder program, callable in-process (by its main and by tests).
//   build <run dir>                    generate the whole default data set into the run folder
//   pack <archive> <folder> [entry...] pack a folder's files (all, sorted, or the given
//                                      entries in the given order) into a .cvk archive
//   list <archive>                     print the archive's index: name, tab, size, per line
//   options <file> <nine integers>     write an options file
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// args[0] is the command. Returns the process exit status (0 on success); messages name the
// file concerned and go to `err`.
int RunContentCommand(const std::vector<std::string>& args, FILE* out, FILE* err);
