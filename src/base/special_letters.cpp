// Filled in by the special-letter translator.
