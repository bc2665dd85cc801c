// Filled in by the typing exercise's content reader.
