// Filled in by the information window's markup reader.
