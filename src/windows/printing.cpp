// Filled in by the printing piece.
