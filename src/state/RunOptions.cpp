/*
 * Keeps one RunOptions for the whole process, shared by reference.
 */
#include "state/RunOptions.h"

RunOptions& Run() {
  static RunOptions options;
  return options;
}
