#!/usr/bin/env python3
# Writes the demo's building-panel replies (standin/scenarios/demo/routes/town_buildings.json)
# from the demo's town snapshot (town.json): the build menu on every free plot, the
# ring and detail replies of every building, and adds the description of every
# building kind to informations.json. Run it again after changing the snapshot.
import json, collections
import os
root=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'standin', 'scenarios', 'demo', 'routes') + '/'
town=json.load(open(root+'town.json'), object_pairs_hook=collections.OrderedDict)
snap=town['routes'][0]['reply']
built={int(k):v for k,v in snap.items() if k.isdigit() and v.get('executer')==1}
free=[int(k) for k,v in snap.items() if k.isdigit() and v.get('executer')==0 and v.get('possible')==1]

NOMS={'silo':'Grenier','entrepot':'Entrepôt','loge':'Loge','laboratoire':'Laboratoire','solarium':'Solarium',
 'caserne':'Caserne','terrain':"Terrain d'entraînement",'marche':'Marché','ambassade':'Ambassade','atelier':'Atelier',
 'etable':'Étable','chambre_ouvrieres':'Chambre des ouvrières','chambre_soldates':'Chambre des soldates',
 'chambre_sexuees':'Chambre royale','tour_espionnage':"Tour d'espionnage",'dome':'Dôme'}
DESC={'silo':'Le grenier garde la nourriture de ton peuple.','entrepot':'L\u2019entrepôt garde le bois, la terre et la pierre.',
 'loge':'La loge abrite les œufs et les larves.','laboratoire':'Le laboratoire mène les recherches de ton empire.',
 'solarium':'Le solarium soigne les blessés.','caserne':'On y forme les guerriers de ton empire.',
 'terrain':'Tes bandes y entraînent leurs héros.','marche':'Le marché ouvre le commerce avec les autres empires.',
 'ambassade':'L\u2019ambassade noue les alliances.','atelier':'L\u2019atelier forge les armes de tes bandes.',
 'etable':'L\u2019étable élève chèvres, moutons et vaches.','chambre_ouvrieres':'Les ouvrières y dorment entre deux récoltes.',
 'chambre_soldates':'Les soldates y attendent le combat.','chambre_sexuees':'La chambre royale abrite princes et princesses.',
 'tour_espionnage':'La tour forme tes espions.','dome':'Le dôme protège la cité des sorts.'}
GATE={'loge':('reproduction','reproductionNiveau','Reproduction'),'solarium':('sante','santeNiveau','Prévention'),
 'caserne':('formation','formationNiveau','Génétique'),'terrain':('formation','formationNiveau','Génétique'),
 'marche':('economie','economieNiveau','Vitesse de ponte'),'ambassade':('communication','communicationNiveau','Communication'),
 'atelier':('artisanat','artisanatNiveau','Résistance thoracique'),'etable':('economie','economieNiveau','Vitesse de ponte'),
 'chambre_ouvrieres':('moyendeplacement','moyendeplacementAuNiveau','Vitesse de déplacement'),
 'chambre_soldates':('chefDeGuerre','chefDeGuerreNiveau','Armes'),'chambre_sexuees':('strategie','strategieNiveau','Vitesse de recherche'),
 'tour_espionnage':('communication','CommunicationNiveau','Communication')}
GAUGE={'silo':62.5,'entrepot':100.0,'loge':35.0,'chambre_ouvrieres':48.2,'chambre_soldates':71.0,'chambre_sexuees':20.0}
BANDES=[('soldate','entr_kelbrun_patrev','kelbrun','arme_kelbrun_patrev'),('fugasse','entr_rikkam','rikkam','arme_rikkam'),
 ('feu','entr_olbarek','olbarek','arm_olbarek'),('concierge','entr_quorrine','quorrine','arme_quorrine'),
 ('barbare','entr_bremuto','bremuto','arme_bremuto'),('tueuse','entr_yoltan_venhald','yoltan','arme_yoltan_venhald'),
 ('tank','entr_telvio','telvio','arme_telvio')]
STOCKS=('1200','950','800','1500')

def figures(kind, niveau, enCours=0, apres=False):
    n=niveau+1 if apres else niveau
    cher = kind=='chambre_sexuees'
    f=collections.OrderedDict()
    f['nom']=NOMS[kind]; f['description']=DESC[kind]
    f['bois']=str(100*(n+1)); f['terre']=str(80*(n+1)); f['pierre']=str(60*(n+1)); f['nourriture']=str(40*(n+1))
    f['ressourcesBois']=0 if cher else 1; f['ressourcesTerre']=1; f['ressourcesPierre']=0 if cher else 1; f['ressourcesNourriture']=1
    f['ressources']=0 if cher else 1
    f['RessourcesInsuffisantes']='Ressources insuffisantes pour améliorer.'
    f['ameliorerAuNiveau']='Améliorer au niveau %d'%(n+1)
    f['diamant']=str(5*(n+1))
    f['temps_construction']=120*(n+1)
    f['TempsEncours']=enCours
    f['niveauSup']=n+1
    b,t,p,no=(int(x) for x in STOCKS)
    d=100*(n+1),80*(n+1),60*(n+1),40*(n+1)
    f['boiss']=str(b-d[0] if apres else b); f['terres']=str(t-d[1] if apres else t)
    f['pierres']=str(p-d[2] if apres else p); f['nourritures']=str(no-d[3] if apres else no)
    if kind in GAUGE:
        f['capaciteActuel']='Capacité : %d'%(500*n); f['rem4']=GAUGE[kind]
    if kind in GATE:
        g,txt,rech=GATE[kind]
        # One gate blocks in the demo: the spy tower waits for its research.
        gate = n if kind=='tour_espionnage' else n+1
        f[g]=gate
        f[txt]='%s niveau %d requis'%(rech, n+1)
        if kind=='chambre_sexuees':
            f['niveauSup5']=n+1
    if kind=='terrain':
        f['niveau']=n
        for i,(bande,entr,h,arme) in enumerate(BANDES):
            f[('niveauentr_'+entr) if bande!='fugasse' else 'niveauentr_rikkam']='Niv. %d'%(i%3+1)
            f[h+'puissanceAttaque']=str(10+3*i); f[h+'puissanceDefence']=str(8+2*i)
            f['ressources_'+entr]=1 if i<3 else 0
            f['niveau_'+entr]=2
            if bande!='tank': f[bande]=1 if i>=4 else 0
    if kind=='atelier':
        for i,(bande,entr,h,arme) in enumerate(BANDES):
            f['niveau_'+arme]='Niv. %d'%(i%4)
            if bande!='tank': f[bande]=1 if i>=5 else 0
    return f

def detail(kind, niveau, enCours=0, apres=False, message=None):
    r=collections.OrderedDict(); r['TypeBatiment']=kind; r[kind]=figures(kind,niveau,enCours,apres)
    if message: r['message']=message
    return r

cases=[]
cases.append({'comment':'The royal chamber cannot go: a refusal keeps it.','when':{'demolire':'demolire','emplacement':'113'},
  'reply':{'message':{'messageDanger':'La chambre royale ne peut pas être démolie.'}}})
cases.append({'comment':'Any other demolish is accepted.','when':{'demolire':'demolire'},
  'reply':{'message':{'messageSuccess':'Bâtiment démoli.'}}})
def plot_cases(when_plot, kind, niveau, enCours, extra_requires=None, comment=None):
    out=[]
    def c(when, reply, **kw):
        case=collections.OrderedDict()
        if comment and not out: case['comment']=comment
        case['when']=dict(when, **when_plot)
        if extra_requires: case['requires']=extra_requires
        case.update(kw); case['reply']=reply; out.append(case)
    if kind=='chambre_sexuees':
        c({'action':'construction'}, detail(kind,niveau,enCours,message={'messageWarning':'Il te manque du bois et de la pierre.'}))
    else:
        c({'action':'construction'}, detail(kind,niveau,30,True,{'messageSuccess':'Construction lancée.'}), set=['construction-gift'])
    if kind=='chambre_sexuees':
        c({'instantane':'construction'}, detail(kind,niveau,enCours,message={'messageDanger':'Pas assez de diamants.'}))
    else:
        c({'instantane':'construction'}, detail(kind,niveau+1,0,False,{'messageSuccess':'Construction terminée.'}))
    c({}, detail(kind,niveau,enCours))
    return out
for plot,rec in sorted(built.items()):
    kind=rec['emplacement']
    cases+=plot_cases({'emplacement':str(plot)}, kind, rec['emplacementniveau'], rec['TempsEncours'])
KINDS=[('Grenier','silo'),('Entrepot','entrepot'),('Caserne','caserne'),('MaisonSofas','chambre_soldates'),
 ('MaisonOuviers','chambre_ouvrieres'),('Atelier','atelier'),('Elevage','etable'),('Terrain','terrain'),('Sante','solarium'),('loge','loge')]
for i,(_,kind) in enumerate(KINDS):
    cases+=plot_cases({}, kind, 1, 0, ['dernier-'+kind],
        comment='A plot built during the run: the kind last raised.' if i==0 else None)
detail_route={'path':'/batiments/detailbatiments','method':'POST','cases':cases,'reply':detail('caserne',1)}

labels=collections.OrderedDict([('Grenier','Grenier'),('Entrepot','Entrepôt'),('Caserne','Caserne'),('MaisonSofas','Chambre des soldates'),
 ('MaisonOuviers','Chambre des ouvrières'),('Atelier','Atelier'),('Elevage','Étable'),('Terrain',"Terrain d'entraînement"),('Sante','Solarium'),('loge','Loge')])
cc=[]
for plot in free:
    for _,kind in KINDS:
        r=collections.OrderedDict(labels); r['message']={'nom':kind,'emplacement':plot,'messageSuccess':NOMS[kind]+' construit.'}
        cc.append({'when':{'nom':kind,'emplacement':str(plot)},'set':['dernier-'+kind],
                   'clear':['dernier-'+k for _,k in KINDS if k!=kind],'reply':r})
r=collections.OrderedDict(labels); r['message']={}
choix_route={'path':'/batiments/choixbatiment','method':'POST','cases':cc,'reply':r}

doc=collections.OrderedDict()
doc['comment']=('The building panels. The build menu raises any of its ten kinds on every free plot of the snapshot, finished; '
 'the ring and the detail panel read every building of the snapshot (the granary on 47 under construction), and the kind last raised '
 'for a plot built during the run. An upgrade is accepted for 30 seconds and raises "construction-gift" (the royal chamber lacks '
 'resources), an instant upgrade is accepted (the royal chamber lacks diamonds); a demolish is accepted, except the royal chamber\'s.')
doc['routes']=[choix_route, detail_route]
with open(root+'town_buildings.json','w') as f:
    f.write('{\n "comment": '+json.dumps(doc['comment'],ensure_ascii=False)+',\n "routes": [\n')
    for ri,route in enumerate(doc['routes']):
        f.write('  {\n   "path": %s,\n   "method": "POST",\n   "cases": [\n'%json.dumps(route['path']))
        f.write(',\n'.join('    '+json.dumps(c,ensure_ascii=False) for c in route['cases']))
        f.write('\n   ],\n   "reply": '+json.dumps(route['reply'],ensure_ascii=False)+'\n  }'+(',' if ri==0 else '')+'\n')
    f.write(' ]\n}\n')

# Description keys of every building kind.
info=json.load(open(root+'informations.json'), object_pairs_hook=collections.OrderedDict)
have={c['when']['nom'] for c in info['routes'][0]['cases']}
for k in NOMS:
    if k not in have:
        info['routes'][0]['cases'].append({'when':{'nom':k},'reply':{k:{'nom':NOMS[k],'description':DESC[k]}}})
with open(root+'informations.json','w') as f:
    json.dump(info,f,ensure_ascii=False,indent=2); f.write('\n')
