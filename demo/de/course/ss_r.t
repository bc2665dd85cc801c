geht's=geht es=
gibt's=gibt es=
Wie geht's=Wie geht es=
wie geht's=wie geht es=
