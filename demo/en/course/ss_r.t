I'm=I am=
i'm=i am=
It's=It is=
it's=it is=
What's=What is=
what's=what is=
I'd=I would=
i'd=i would=
Let's=Let us=
let's=let us=
don't=do not=
doesn't=does not=
isn't=is not=
aren't=are not=
can't=cannot=
won't=will not=
