// Filled in by the answer field that installs the special-letter translator.
